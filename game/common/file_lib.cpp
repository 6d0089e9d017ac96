/*
 * Carries files between the web, memory and the persistent data folder. Each starter hands its
 * arguments to an IE routine on the host; the routine sends a GET, waits for it frame by frame,
 * judges the reply by its result and status, and ends in onComplete. Pictures take a detour
 * through one shared decoding worker and become sprites back in the routine. The disk methods turn
 * a short path into a full one and leave the work to DurableFile; saving, copying, deleting and
 * moving aside log its error text when they fail.
 */
#include "game/common/file_lib.h"

#include <chrono>
#include <future>
#include <utility>

#include "platform/engine/core/component.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/work_queue.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/web/web_request.h"
#include "platform/engine/web/web_requests.h"

namespace JVT::Common {
namespace {

constexpr int kKeptUnreadableCopies = 3;

// Both references are held across frames, so the caller must keep request and onProgress alive
// until this ends; the download routines do so by awaiting it with their own locals. A request
// that is done on entry reports no progress, and no closing value is sent at the end: completion
// is told by onComplete alone.
engine::Routine WaitDone(const engine::WebRequest& request, const FileLib::ProgressChange& onProgress) {
  while (!request.IsDone()) {
    if (onProgress) onProgress(request.DownloadProgress());
    co_await engine::Wait::NextFrame();
  }
}

// Null stands for a failed decode and for a picture without area alike, so callers need a single
// test. The sprite takes over the texture.
std::unique_ptr<engine::Sprite> SpriteOf(std::unique_ptr<engine::Texture> texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
  return engine::Sprite::Create(std::move(texture), {0, 0});
}

// A banner takes a frame's worth of time and more to decode: it is decoded beside the frames,
// and taken in a frame once it is ready (in lockstep, in the next frame, as a transfer is).
// One worker decodes them all: a thread made and joined per picture cost the frames a tenth
// of a millisecond and more each, and ten ads bring twenty pictures at once. It has no part
// in the engine's state, so it may outlive a context; it lets go at exit.
engine::WorkQueue& Decoder() {
  // Built at the first call, so a run that decodes no downloaded picture never makes it.
  static engine::WorkQueue decoder;
  return decoder;
}

// The bytes go to the decoder whole, uncopied: a banner's are a megabyte.
engine::Routine Decode(std::vector<std::uint8_t> bytes, std::unique_ptr<engine::Texture>& texture) {
  // The closure owns the bytes, so the worker reads nothing that belongs to this routine, which
  // can end with its host while the work is still queued. The texture comes back through the
  // future alone.
  std::future<std::unique_ptr<engine::Texture>> decoding =
      Decoder().Run([encoded = std::move(bytes)] { return engine::Texture::FromEncoded(encoded); });
  // Blocks until the picture is decoded, so that the condition below holds at its first check and
  // the frame of completion does not depend on the worker's speed.
  if (engine::WebRequests::Lockstep()) decoding.wait();
  // A wait of zero seconds only asks for the state and never holds up the frame.
  co_await engine::Wait::Until(
      [&decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // get() empties the future, so it is called once; an exception thrown while decoding comes out
  // here.
  texture = decoding.get();
}

}  // namespace

// Asks for a good result and a good status together: 204 passes, while 304 and 404 fail whatever
// the result says.
bool FileLib::Succeeded(const engine::WebRequest& request) {
  return request.Result() == engine::WebResult::Success && request.ResponseCode() >= 200 &&
         request.ResponseCode() < 300;
}

// The request's own error text comes first; without one a 404 reads "HTTP status 404".
std::string FileLib::FailureText(const engine::WebRequest& request) {
  if (!request.ErrorText().empty()) return request.ErrorText();
  return "HTTP status " + std::to_string(request.ResponseCode());
}

void FileLib::LogFailure(const engine::WebRequest& request, std::string_view why) {
  engine::Log::Error("Error: " + std::string(why) + " (" + engine::WebRequest::LoggableUrl(request.Url()) +
                     ")");
}

void FileLib::DownloadText(engine::Component* host, std::string URL, TextComplete onComplete,
                           ProgressChange onProgress) {
  // The routine outlives this call, so the address and both callbacks are moved into its by-value
  // parameters. The host must not be null.
  host->StartRoutine(DownloadTextIE(std::move(URL), std::move(onComplete), std::move(onProgress)));
}

engine::Routine FileLib::DownloadTextIE(std::string URL, TextComplete onComplete, ProgressChange onProgress) {
  engine::WebRequest request = engine::WebRequest::Get(std::move(URL), engine::WebBodyKind::Text);
  request.Send();
  co_await WaitDone(request, onProgress);
  if (!Succeeded(request)) {
    LogFailure(request, FailureText(request));
    // Calling an empty std::function throws, hence the test before each completion.
    if (onComplete) onComplete(false, {});
    co_return;
  }
  if (onComplete) onComplete(true, std::string(request.Text()));
}

void FileLib::DownloadTexture(engine::Component* host, std::string imageURL, SpriteComplete onComplete,
                              ProgressChange onProgress) {
  host->StartRoutine(DownloadTextureIE(std::move(imageURL), std::move(onComplete), std::move(onProgress)));
}

engine::Routine FileLib::DownloadTextureIE(std::string imageURL, SpriteComplete onComplete,
                                           ProgressChange onProgress) {
  engine::WebRequest request = engine::WebRequest::Get(std::move(imageURL), engine::WebBodyKind::Image);
  request.Send();
  co_await WaitDone(request, onProgress);
  std::unique_ptr<engine::Sprite> sprite;
  if (!Succeeded(request)) {
    LogFailure(request, FailureText(request));
  } else {
    // Declared out here because Decode writes to it by reference over several frames.
    std::unique_ptr<engine::Texture> texture;
    co_await Decode(request.TakeBytes(), texture);
    sprite = SpriteOf(std::move(texture));
    if (!sprite) LogFailure(request, "the picture does not decode");
  }
  // Read before the call: arguments are evaluated in no fixed order, so a test written beside the
  // move could see a pointer already emptied.
  const bool success = sprite != nullptr;
  if (onComplete) onComplete(success, std::move(sprite));
}

void FileLib::DownloadAndSaveVideo(engine::Component* host, std::string videoURL, std::string shortPath,
                                   TextComplete onComplete, ProgressChange onProgress) {
  host->StartRoutine(DownloadAndSaveVideoIE(std::move(videoURL), std::move(shortPath), std::move(onComplete),
                                            std::move(onProgress)));
}

engine::Routine FileLib::DownloadAndSaveVideoIE(std::string videoURL, std::string shortPath,
                                                TextComplete onComplete, ProgressChange onProgress) {
  const std::string fullPath = ConvertShortPathToFullPath(shortPath);
  engine::WebRequest request = engine::WebRequest::Get(std::move(videoURL), engine::WebBodyKind::Video);
  // The target is set before Send, so the request knows where its body goes when the transfer
  // starts.
  request.SaveBodyTo(fullPath);
  request.Send();
  co_await WaitDone(request, onProgress);
  // A good status is not enough here, the saved file must have a size as well. On an error
  // file_size returns the largest uintmax_t rather than 0, so the error is tested beside the size.
  bool success = Succeeded(request);
  if (!success) {
    LogFailure(request, FailureText(request));
  } else if (std::error_code error; std::filesystem::file_size(fullPath, error) == 0 || error) {
    // An empty reply is no video: it is not kept, so that it is never taken for one.
    LogFailure(request, "the reply has no body");
    // Takes the short path: DeleteFile adds the data folder itself, and fullPath would get it
    // twice.
    DeleteFile(shortPath);
    success = false;
  }
  if (onComplete) onComplete(success, success ? fullPath : std::string());
}

// A null sprite and a sprite without a texture both give an empty vector.
std::vector<std::uint8_t> FileLib::ConvertSpriteToBytes(const engine::Sprite* sp) {
  const engine::Texture* texture = sp ? sp->GetTexture() : nullptr;
  return texture ? texture->EncodePng() : std::vector<std::uint8_t>();
}

std::unique_ptr<engine::Sprite> FileLib::ConvertBytesToSprite(const std::vector<std::uint8_t>& bytes) {
  return SpriteOf(engine::Texture::FromEncoded(bytes));
}

bool FileLib::SaveFileOnDisk(std::string_view shortPath, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (engine::DurableFile::Write(ConvertShortPathToFullPath(shortPath), bytes, &error)) return true;
  engine::Log::Error("Cannot save a file: " + error);
  return false;
}

// Logs nothing itself: the outcome goes to the caller in the DurableRead.
engine::DurableRead FileLib::LoadFileOnDisk(std::string_view shortPath) {
  return engine::DurableFile::Read(ConvertShortPathToFullPath(shortPath), kMaxFileBytes);
}

bool FileLib::CheckFileOnDisk(std::string_view shortPath) {
  return engine::DurableFile::Exists(ConvertShortPathToFullPath(shortPath));
}

// Copies are held to the same limit as loads, 64 << 20 = 67,108,864 bytes.
bool FileLib::CopyFile(std::string_view sourceShortPath, std::string_view desShortPath) {
  std::string error;
  if (engine::DurableFile::Copy(ConvertShortPathToFullPath(sourceShortPath),
                                ConvertShortPathToFullPath(desShortPath), kMaxFileBytes, &error))
    return true;
  engine::Log::Error("Cannot copy a file: " + error);
  return false;
}

bool FileLib::DeleteFile(std::string_view shortPath) {
  std::string error;
  if (engine::DurableFile::Remove(ConvertShortPathToFullPath(shortPath), &error)) return true;
  engine::Log::Error("Cannot delete a file: " + error);
  return false;
}

// The new path is dropped; callers learn only whether the file was moved.
bool FileLib::MoveFileAside(std::string_view shortPath) {
  std::string error;
  std::optional<std::filesystem::path> aside =
      engine::DurableFile::MoveAside(ConvertShortPathToFullPath(shortPath), kKeptUnreadableCopies, &error);
  if (aside) return true;
  engine::Log::Error("Cannot move an unusable file aside: " + error);
  return false;
}

// Joined as plain text, so folders are part of shortPath and it needs no leading slash:
// "ads/a.png" gives the data path followed by "/ads/a.png". Nothing is created on disk.
std::string FileLib::ConvertShortPathToFullPath(std::string_view shortPath) {
  return engine::Application::PersistentDataPath().string() + "/" + std::string(shortPath);
}

}  // namespace JVT::Common
