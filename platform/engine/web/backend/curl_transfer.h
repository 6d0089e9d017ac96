#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/web_transfer.h"

namespace engine {

class TrustedCertificates;

/// One transfer on the web worker's thread: its easy handle, the body on its way in (to
/// memory or to a temporary file) and what the end of it means.
class CurlTransfer {
 public:
  /// extra may be null. Check Handle(): null when curl could not make one.
  CurlTransfer(uint64_t id, WebTransferSpec spec, const TrustedCertificates* extra);
  /// Removes a temporary file that was never renamed into place.
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  uint64_t Id() const { return id; }
  CURL* Handle() const { return easy; }
  /// From 0 to 1 while the reply's length is known, else 0.
  float Progress() const { return progress; }
  /// What came of it, once curl is done with the handle and answered code.
  WebTransferOutcome Finish(CURLcode code);
  /// A request that could not be sent on a kept-alive connection, because the server closed
  /// that connection as the request went out, never reached the server: the handle is then
  /// set to go once more, on a new connection of its own, and this is true. Once at most.
  bool StartAgainIfNeverSent(CURLcode code);

  /// The progress the worker last told the board of.
  float reportedProgress = 0;

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

  void SetOptions(const TrustedCertificates* extra);
  bool TakeBody(const char* data, size_t size);
  bool TakeHeaderLine(std::string_view line);
  long Status() const;
  WebError Classify(CURLcode code) const;
  bool WriteToFile(const char* data, size_t size);
  /// Closes the temporary file and renames it into place.
  bool KeepFile();
  void DropFile();

  uint64_t id;
  WebTransferSpec spec;
  CURL* easy = nullptr;
  curl_slist* requestHeaders = nullptr;
  char errorDetail[CURL_ERROR_SIZE] = {};

  std::vector<uint8_t> body;
  WebHeaders headers;
  std::string statusLine;
  /// The body's bytes so far, wherever they went.
  std::size_t received = 0;
  float progress = 0;
  /// Set at the body's first byte: a successful reply of a file request goes to the file.
  bool bodyToFile = false;
  bool bodyStarted = false;
  bool tooLarge = false;
  bool fileFailed = false;
  bool startedAgain = false;
  std::filesystem::path temporary;
  std::FILE* file = nullptr;
};

}  // namespace engine
