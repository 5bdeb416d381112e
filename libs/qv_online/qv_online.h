/* Plain C interface of the segmenter library libqv_online.so: a two-channel store of 8-bit
 * samples fed with 16-bit stereo buffers, an energy segmenter over it, and a finder of the
 * first sample byte of a WAVE file. One store per process; calls must not overlap. */
#pragma once

#include <stdint.h>

#if defined(QV_ONLINE_BUILD)
#define QV_ONLINE_API __attribute__((visibility("default")))
#else
#define QV_ONLINE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QV_ONLINE_STORE_SIZE = 54000,      /* bytes of each channel store */
    QV_ONLINE_MAX_HELD = 27000,        /* samples held per channel at most */
    QV_ONLINE_MAX_BUFFER_BYTES = 54000,
    QV_ONLINE_MAX_SEGMENT = 23500,     /* longest delivered segment */
    QV_ONLINE_SEGMENT = 0,             /* onlineSegmentcut: a segment was delivered */
    QV_ONLINE_NO_SEGMENT = 1,          /* no finished segment yet */
    QV_ONLINE_TOO_LONG = 2,            /* a segment runs past the samples held */
    QV_ONLINE_BAD_SETTINGS = -1        /* onlineInit / onlineChange: settings refused */
};

/* Adds buffer-bytes / 4 frames of two 16-bit samples; returns the held count. */
QV_ONLINE_API int32_t onlineAddBuffer(const int16_t* pcm);

/* Stores the eight settings and keeps the held samples. Returns 0, or -1 (nothing
 * changed) for a zero divisor or buffer bytes outside 0..54000. */
QV_ONLINE_API int32_t onlineChange(int32_t bg0, int32_t bg1, int32_t off0, int32_t off1,
                                   int32_t div0, int32_t div1, int32_t swap, int32_t bufBytes);

/* Copies the held samples of channel 0 (chan 0) or 1 (any other) to out; returns the count. */
QV_ONLINE_API int32_t onlineGetVoiceBuffer(int32_t chan, uint8_t* out);

/* File offset of the first data byte of a WAVE file, or -1. */
QV_ONLINE_API int32_t onlineGetWavStart(const char* path);

/* As onlineChange, and empties the store. */
QV_ONLINE_API int32_t onlineInit(int32_t bg0, int32_t bg1, int32_t off0, int32_t off1,
                                 int32_t div0, int32_t div1, int32_t swap, int32_t bufBytes);

/* Delivers the next finished segment into out (at least 23500 bytes) with its length and
 * channel, dropping every held sample before its end. Returns 0, 1 or 2 as above. */
QV_ONLINE_API int32_t onlineSegmentcut(uint8_t* out, int32_t* len, int32_t* chan);

#ifdef __cplusplus
}  /* extern "C" */
#endif
