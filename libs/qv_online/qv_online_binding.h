// The segmenter library's functions as the program binds them: by library and function
// name, resolved at the first call (error 53 without the library, 453 without the function).
#pragma once

#include "libs/qv_online/qv_online.h"
#include "platform/component/bound_function.h"

namespace libs::qv_online::bound {

template <class Sig>
using Bound = platform::component::BoundFunction<Sig>;

inline Bound<decltype(::onlineAddBuffer)> onlineAddBuffer{"qv_online", "onlineAddBuffer"};
inline Bound<decltype(::onlineChange)> onlineChange{"qv_online", "onlineChange"};
inline Bound<decltype(::onlineGetVoiceBuffer)> onlineGetVoiceBuffer{"qv_online", "onlineGetVoiceBuffer"};
inline Bound<decltype(::onlineGetWavStart)> onlineGetWavStart{"qv_online", "onlineGetWavStart"};
inline Bound<decltype(::onlineInit)> onlineInit{"qv_online", "onlineInit"};
inline Bound<decltype(::onlineSegmentcut)> onlineSegmentcut{"qv_online", "onlineSegmentcut"};

}  // namespace libs::qv_online::bound
