// The mixer library's functions as the program binds them: by library and function name,
// resolved at the first call (error 53 without the library, 453 without the function).
#pragma once

#include "libs/qmixer/qmixer.h"
#include "platform/component/bound_function.h"

namespace libs::qmixer::bound {

// Sig is a plain function type, taken below with decltype from the C header, so a changed
// declaration there changes the binding too.
template <class Sig>
using Bound = platform::component::BoundFunction<Sig>;

// The leading :: names the C function and not the object declared here. decltype does not evaluate
// it, so these lines need no link to the library. Being inline, each object is one for the whole
// program.
inline Bound<decltype(::qmixerDestVolume)> qmixerDestVolume{"qmixer", "qmixerDestVolume"};
inline Bound<decltype(::qmixerSrcVolume)> qmixerSrcVolume{"qmixer", "qmixerSrcVolume"};
inline Bound<decltype(::qmixerDestMute)> qmixerDestMute{"qmixer", "qmixerDestMute"};
inline Bound<decltype(::qmixerSrcMute)> qmixerSrcMute{"qmixer", "qmixerSrcMute"};
// The second string must match the exported name exactly; the compiler cannot check it, so a
// misspelling shows up first as error 453 at the call.
inline Bound<decltype(::volSelectWave)> volSelectWave{"qmixer", "volSelectWave"};
inline Bound<decltype(::volSelectMicrophone)> volSelectMicrophone{"qmixer", "volSelectMicrophone"};
inline Bound<decltype(::volSelectLine)> volSelectLine{"qmixer", "volSelectLine"};
inline Bound<decltype(::recSelectMicrophone)> recSelectMicrophone{"qmixer", "recSelectMicrophone"};
inline Bound<decltype(::recSelectLine)> recSelectLine{"qmixer", "recSelectLine"};
inline Bound<decltype(::volSelectMaster)> volSelectMaster{"qmixer", "volSelectMaster"};
inline Bound<decltype(::volSetMasterVolume)> volSetMasterVolume{"qmixer", "volSetMasterVolume"};
inline Bound<decltype(::qmixerForceWriteIni)> qmixerForceWriteIni{"qmixer", "qmixerForceWriteIni"};
inline Bound<decltype(::qmixerWriteIni)> qmixerWriteIni{"qmixer", "qmixerWriteIni"};
inline Bound<decltype(::qmixerDebug)> qmixerDebug{"qmixer", "qmixerDebug"};

}  // namespace libs::qmixer::bound
