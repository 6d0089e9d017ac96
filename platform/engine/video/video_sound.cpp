/*
 * Decodes a clip's sound track whole and moves an audio channel in step with the picture. Load
 * decodes at once or leaves a future, which the first Follow with the picture playing collects;
 * both ways end in Adopt, which makes the channel. Until then, and for a clip without sound,
 * Follow and End do nothing.
 */
#include "platform/engine/video/video_sound.h"

#include <utility>

#include "platform/engine/audio/audio_channel.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/video/backend/video_codec_library.h"

namespace engine {

std::optional<VideoSound::Samples> VideoSound::Decode(const std::string& path) {
  std::shared_ptr<const VideoCodecLibrary> library = VideoCodecLibrary::Acquire();
  if (!library) return std::nullopt;
  Samples samples;
  auto sink = [](void* context, const short* data, int frames) {
    auto& interleaved = static_cast<Samples*>(context)->interleaved;
    // One frame holds a sample for each channel, so 1024 frames append 2048 values.
    interleaved.insert(interleaved.end(), data, data + static_cast<std::ptrdiff_t>(frames) * kChannels);
  };
  const long long maxFrames = static_cast<long long>(kMaxSeconds) * kRate;
  if (library->Api().decodeSound(path.c_str(), kRate, kChannels, maxFrames, sink, &samples) == 0 ||
      samples.interleaved.empty())
    return std::nullopt;
  return samples;
}

VideoSound::VideoSound() = default;

VideoSound::~VideoSound() {
  Unload();
}

void VideoSound::Load(const std::string& path, std::string channelName, bool inBackground) {
  Unload();
  name = std::move(channelName);
  if (inBackground) {
    decoding = std::async(std::launch::async, &VideoSound::Decode, path);
  } else {
    Adopt(Decode(path));
  }
}

void VideoSound::Unload() {
  // The worker is waited for: the clip it decodes is dropped here.
  if (decoding.valid()) decoding.get();
  if (channel) channel->Stop();
  channel.reset();
  clip = {};
  followedTime = 0.0;
  started = false;
}

void VideoSound::Adopt(std::optional<Samples> samples) {
  if (!samples) return;
  clip = AudioClip::FromSamples(AudioSystem::Device(), samples->interleaved.data(), samples->Frames(), kRate,
                                kChannels, name);
  if (clip.IsValid()) {
    channel = std::make_unique<AudioChannel>(AudioSystem::Device(), name);
    channel->SetClip(clip);
  }
}

void VideoSound::Follow(bool playing, double pictureTime) {
  // A paused picture does not wait for the worker; only playing needs the track.
  if (playing && decoding.valid()) Adopt(decoding.get());
  if (!channel) return;
  // A time behind the last one, say 0.0 after 9.5, means the picture started over; clearing
  // started makes the channel Play again rather than Resume.
  if (pictureTime < followedTime) {
    channel->Stop();
    started = false;
  }
  followedTime = pictureTime;
  if (!playing) {
    channel->Pause();
  } else if (!started) {
    channel->Play();
    started = true;
  } else {
    channel->Resume();
  }
}

void VideoSound::End() {
  // started stays set, so the sound begins again only once Follow sees the time go back.
  if (channel) channel->Stop();
}

}  // namespace engine
