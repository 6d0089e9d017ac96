#pragma once

// The entry table of the video codec module, which holds FFmpeg so the program maps it
// only while a clip is open. Plain C types only: the module is loaded with dlopen and
// shares no C++ objects (nor the engine's log) with the program.

extern "C" {

enum { kPimboVideoCodecVersion = 2 };
enum { kPimboVideoLogDebug = 0, kPimboVideoLogWarning = 1, kPimboVideoLogError = 2 };

typedef void (*PimboVideoLog)(int level, const char* line);
/// Takes `frames` frames of decoded sound: interleaved signed 16-bit samples.
typedef void (*PimboSoundSink)(void* context, const short* samples, int frames);

struct PimboVideoInfo {
  int width;
  int height;
  double duration;   // as the file states it; 0 when unknown
  double frameRate;  // 0 when unknown
};

struct PimboVideoCodecApi {
  int version;
  /// Where the module's lines go from now on (the decoder thread logs too).
  void (*setLog)(PimboVideoLog log);
  /// Opens a clip and fills info; null, with an error line, when it holds no usable video.
  void* (*open)(const char* path, PimboVideoInfo* info);
  /// Writes the next picture (width * height RGBA bytes) and its presentation time; 0 once
  /// there is none left.
  int (*decodeNext)(void* clip, unsigned char* rgba, double* time);
  void (*close)(void* clip);
  /// Called before the module is unloaded: nothing of it may stay hooked into FFmpeg.
  void (*shutdown)(void);
  /// Decodes the clip's sound track whole, converted to `rate` Hz and `channels` channels,
  /// handing it to sink as it comes, at most maxFrames frames. 0 when the file has no sound
  /// track (nothing is said) or it cannot be decoded (with a line saying why).
  int (*decodeSound)(const char* path, int rate, int channels, long long maxFrames, PimboSoundSink sink,
                     void* context);
};

typedef const PimboVideoCodecApi* (*PimboVideoCodecEntryFn)(void);
#define PIMBO_VIDEO_CODEC_ENTRY "PimboVideoCodecEntry"

}  // extern "C"
