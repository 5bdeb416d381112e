// Setting up the web engine and its view of the web browser control. No toolkit headers:
// the program and tests call it before and after they make the application object.
#pragma once

#include <string>

namespace platform::qt::web {

// Call before the application object is made. The engine's page processes refuse to start
// as root inside their sandbox, so as root the sandbox is switched off (unless the caller's
// environment chose already); the engine also needs the toolkit's shared GL contexts.
void prepare_web_engine();

// Call after the toolkit's own views are registered (QtDesktopServices or
// ensure_application): from then on web browser controls are shown by the engine.
void register_web_engine_view();

// Why the engine cannot run on this machine ("" when it can): its page process is missing.
std::string web_engine_problem();

}  // namespace platform::qt::web
