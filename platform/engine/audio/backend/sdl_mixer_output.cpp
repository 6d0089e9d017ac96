#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/audio/backend/mixer_output.h"
#include "platform/engine/core/log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

// The engine's sound handle is SDL_mixer's chunk, never dereferenced outside this file.
Mix_Chunk* Chunk(MixerSound* sound) {
  return reinterpret_cast<Mix_Chunk*>(sound);
}
const Mix_Chunk& Chunk(const MixerSound& sound) {
  return reinterpret_cast<const Mix_Chunk&>(sound);
}
MixerSound* Sound(Mix_Chunk* chunk) {
  return reinterpret_cast<MixerSound*>(chunk);
}

// A chunk of `length` bytes run through convert, which owns the result. SDL converts in
// place, so the buffer is sized for the longer of the two.
Mix_Chunk* Converted(SDL_AudioCVT& convert, const void* bytes, std::size_t length, std::string& why) {
  convert.len = static_cast<int>(length);
  convert.buf = static_cast<Uint8*>(SDL_malloc(length * static_cast<std::size_t>(convert.len_mult)));
  if (convert.buf == nullptr) {
    why = "out of memory";
    return nullptr;
  }
  SDL_memcpy(convert.buf, bytes, length);
  if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
    why = SDL_GetError();
    SDL_free(convert.buf);
    return nullptr;
  }
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(convert.buf, static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len));
  if (chunk == nullptr) {
    why = SDL_GetError();
    SDL_free(convert.buf);
    return nullptr;
  }
  chunk->allocated = 1;  // the chunk owns the buffer, so freeing the chunk frees it
  return chunk;
}

}  // namespace

bool MixerOutput::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio device (") + SDL_GetError() + ")";
    return false;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Warning(std::string("Audio: OGG clips are not available (") + Mix_GetError() + ")");
  }
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    why = std::string("cannot open the audio output (") + Mix_GetError() + ")";
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void MixerOutput::Close() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerOutput::AllocateChannels(int count) {
  Mix_AllocateChannels(count);
}

void MixerOutput::Play(int channel, MixerSound* sound, bool loop) {
  Mix_PlayChannel(channel, Chunk(sound), loop ? -1 : 0);
}

void MixerOutput::Halt(int channel) {
  Mix_HaltChannel(channel);
}

void MixerOutput::Pause(int channel) {
  Mix_Pause(channel);
}

void MixerOutput::Resume(int channel) {
  Mix_Resume(channel);
}

void MixerOutput::SetVolume(int channel, float volume) {
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

MixerSound* MixerOutput::Load(const std::string& path, std::string& why) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) why = Mix_GetError();
  return Sound(chunk);
}

// Resampling from pitch times the output rate down to the output rate plays the samples
// pitch times faster.
MixerSound* MixerOutput::Resample(const MixerSound& sound, float pitch, std::string& why) {
  const Mix_Chunk& chunk = Chunk(sound);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  SDL_AudioCVT convert;
  // The rate is read only once the query has filled in the output's frequency.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 ||
      SDL_BuildAudioCVT(&convert, format, channels,
                        static_cast<int>(std::lround(frequency * static_cast<double>(pitch))), format,
                        channels, frequency) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  return Sound(Converted(convert, chunk.abuf, chunk.alen, why));
}

MixerSound* MixerOutput::FromSamples(const std::int16_t* samples, std::size_t frames, int rate, int channels,
                                     std::string& why) {
  int frequency = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  SDL_AudioCVT convert;
  if (Mix_QuerySpec(&frequency, &format, &outputChannels) == 0 ||
      SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, format,
                        static_cast<Uint8>(outputChannels), frequency) < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  return Sound(
      Converted(convert, samples, frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t), why));
}

// The chunk holds samples already converted to the output format.
double MixerOutput::Duration(const MixerSound& sound) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return static_cast<double>(Chunk(sound).alen / frameBytes) / frequency;
}

void MixerOutput::Free(MixerSound* sound) {
  Mix_FreeChunk(Chunk(sound));
}

}  // namespace engine
