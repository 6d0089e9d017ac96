#include "platform/engine/audio/backend/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/engine/core/log.h"

namespace engine {
namespace {

// The handler type of ALSA's snd_lib_error_set_handler, declared here so that no ALSA header
// (nor a link to the library) is needed: SDL loads the library at run time itself.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                              ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ToDebugLog(const char* /*file*/, int /*line*/, const char* function, int /*error*/, const char* format,
                ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  Log::Debug(std::string("Audio: ALSA ") + (function ? function : "") + ": " + text);
}

}  // namespace

void AlsaMessages::SendToLog() {
  // Kept open for the life of the program, so the handler stays installed while SDL opens and
  // closes the library.
  static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(ToDebugLog);
}

}  // namespace engine
