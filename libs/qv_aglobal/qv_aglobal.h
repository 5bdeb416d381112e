/* Plain C interface of the scan library libqv_aglobal.so: its two records and its exports.
 * The records cross the library boundary by pointer, so their byte layout is fixed and
 * checked at compile time below. */
#pragma once

#include <stdint.h>

#if defined(QV_AGLOBAL_BUILD)
#define QV_AGLOBAL_API __attribute__((visibility("default")))
#else
#define QV_AGLOBAL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QV_AGLOBAL_MAX_SAMPLES = 20500,  /* samples a ScanRecord holds */
    QV_AGLOBAL_HIST_SIZE = 101,      /* jump lengths 0..100 */
    QV_AGLOBAL_MAX_SEGMENTS = 101,   /* segments one scan walks at most */
    QV_AGLOBAL_SOURCE_CHANNELS = 8,  /* channels a SourceRecord describes */
    QV_AGLOBAL_DONE = 0,
    QV_AGLOBAL_NO_SAMPLES = 1001
};

/* Four-byte packing: the record is 166036 bytes with its doubles on 4-byte boundaries. */
#pragma pack(push, 4)

typedef struct ScanRecord {
    uint8_t reserved0[8];       /*      0: zeroed by every scan */
    uint8_t reserved8[8];       /*      8: zeroed by every scan */
    char status[272];           /*     16: status text, NUL-terminated */
    double avj;                 /*    288: AVJ of the last scan */
    double jq;                  /*    296: JQ of the last scan, not rounded */
    uint8_t unused304[8];       /*    304 */
    double hist[101];           /*    312: jump-length histogram, normalised */
    uint8_t unused1120[8];      /*   1120 */
    double segTotals[100];      /*   1128: thorns + jumps of segment s at s - 2 */
    char pattern[104];          /*   1928: trend text, NUL-terminated */
    double samples[20500];      /*   2032 */
    int32_t count;              /* 166032: number of samples */
} ScanRecord;

/* Only the fields named here are read. On a 64-bit build the sample address at 2156 is a
 * full pointer (8 bytes, 2156..2163); everything before it keeps its offset. */
typedef struct SourceRecord {
    uint8_t unused0[32];
    int16_t dc[8];              /*     32: offset of channel ch at 32 + 2 ch */
    uint8_t unused48[2076];
    int32_t length[8];          /*   2124: samples of channel ch at 2124 + 4 ch */
    const uint8_t* data;        /*   2156: 8-bit unsigned samples, shared by every channel */
} SourceRecord;

#pragma pack(pop)

/* Scans rec->samples[0..count-1] (smoothing them in place). Returns 0, or 1001 when the
 * record holds no samples, in which case no result is written. */
QV_AGLOBAL_API int32_t scan_tj(ScanRecord* rec, int32_t minJump, int32_t maxJump, int32_t rate,
                               int32_t unused5, int32_t unused6, int32_t segLen, double* spt,
                               double* spj, double* jq, double* avj, double* sos, double* lj);

/* Rescales len 8-bit samples to -127..127 and scans them with a segment length of len / 10.
 * hist100 receives histogram entries 0..99. Returns what the scan returns. */
QV_AGLOBAL_API int32_t cvb_scan_tj(const uint8_t* data, int32_t len, int32_t dcOffset,
                                   double* spt, double* spj, double* jq, double* avj,
                                   double* sos, double* lj, double* hist100);

/* Sets the process-wide thorn threshold read at the start of every scan. */
QV_AGLOBAL_API void set_vorn(double threshold);

/* Rescales channel ch of src into dst->samples and sets dst->count. */
QV_AGLOBAL_API void speakNorm(const SourceRecord* src, ScanRecord* dst, int32_t ch);

#ifdef __cplusplus
}  /* extern "C" */

#include <cstddef>

static_assert(sizeof(ScanRecord) == 166036);
static_assert(offsetof(ScanRecord, reserved0) == 0);
static_assert(offsetof(ScanRecord, reserved8) == 8);
static_assert(offsetof(ScanRecord, status) == 16);
static_assert(offsetof(ScanRecord, avj) == 288);
static_assert(offsetof(ScanRecord, jq) == 296);
static_assert(offsetof(ScanRecord, hist) == 312);
static_assert(offsetof(ScanRecord, segTotals) == 1128);
static_assert(offsetof(ScanRecord, pattern) == 1928);
static_assert(offsetof(ScanRecord, samples) == 2032);
static_assert(offsetof(ScanRecord, count) == 166032);

static_assert(offsetof(SourceRecord, dc) == 32);
static_assert(offsetof(SourceRecord, length) == 2124);
static_assert(offsetof(SourceRecord, data) == 2156);
static_assert(sizeof(SourceRecord) == 2156 + sizeof(void*));
#endif
