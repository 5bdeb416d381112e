/* Plain C interface of the mixer library libqmixer.so: volumes, mutes and the recording or
 * playback source of the sound card's mixer, picked by destination and source kinds, a
 * commented template of its settings file qmixer.ini, and a diagnostic dump qmixer.log.
 * Destination kinds: 0 recording, 1 playback. Source kinds 0..10: undefined, digital, line,
 * microphone, synthesizer, CD, telephone, PC speaker, wave output, auxiliary, analog.
 * Each call opens the mixer device, works and closes it again; none keeps state. Every
 * function returns 0 when done and -1 when it failed (the five select members: twice the
 * selection's result plus the volume's); a failed call shows and logs nothing. */
#pragma once

#include <stdint.h>

#if defined(QMIXER_BUILD)
#define QMIXER_API __attribute__((visibility("default")))
#else
#define QMIXER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sets a destination's or a source's volume, volume in percent 0..100 of the control's range. */
QMIXER_API int32_t qmixerDestVolume(int32_t destKind, int32_t volume);
QMIXER_API int32_t qmixerSrcVolume(int32_t destKind, int32_t srcKind, int32_t volume);
/* Writes mute (1 muted, 0 sound on) into the destination's mute control. */
QMIXER_API int32_t qmixerDestMute(int32_t destKind, int32_t mute);
/* Makes the source the only active source of the destination: it is unmuted, the other
 * sources are muted and the destination's selector (if any) selects it. */
QMIXER_API int32_t qmixerSrcMute(int32_t destKind, int32_t srcKind);

/* Kinds from qmixer.ini. select != 0 makes the source the only active one; a volume outside
 * 0..100 leaves the volume alone. Result: 0 done, -1 volume failed, -2 selection failed,
 * -3 both. */
QMIXER_API int32_t volSelectWave(int32_t select, int32_t volume);
QMIXER_API int32_t volSelectMicrophone(int32_t select, int32_t volume);
QMIXER_API int32_t volSelectLine(int32_t select, int32_t volume);
QMIXER_API int32_t recSelectMicrophone(int32_t select, int32_t volume);
QMIXER_API int32_t recSelectLine(int32_t select, int32_t volume);
/* Mutes (1) or unmutes (0) the playback destination. */
QMIXER_API int32_t volSelectMaster(int32_t mute);
/* Sets the playback destination's volume; a volume outside 0..100 does nothing and gives 0. */
QMIXER_API int32_t volSetMasterVolume(int32_t volume);

/* Writes the commented template of qmixer.ini into the system folder: always (Force), or
 * only when no such file can be read. 0 done, -1 when the file cannot be written. */
QMIXER_API int32_t qmixerForceWriteIni(void);
QMIXER_API int32_t qmixerWriteIni(void);

/* Writes qmixer.log in the program's folder: every mixer device with its destinations,
 * source lines and controls, or the error of each query that failed. 0 written, -1 when
 * the log cannot be written. */
QMIXER_API int32_t qmixerDebug(void);

#ifdef __cplusplus
}  /* extern "C" */
#endif
