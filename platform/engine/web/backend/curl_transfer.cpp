/*
 * Carries one HTTP request on a curl easy handle from its options to its outcome. The constructor
 * registers this object with curl, whose callbacks hand header lines to TakeHeaderLine and body
 * bytes to TakeBody, which keeps them in memory or in a temporary file. A refusal in a callback
 * makes curl abort, and the flags set there tell Classify the real reason. Once curl is done,
 * StartAgainIfNeverSent has to be asked before Finish, which settles the file and moves the body
 * and headers out.
 */
#include "platform/engine/web/backend/curl_transfer.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "platform/engine/web/backend/trusted_certificates.h"

namespace engine {
namespace {

// Rounds to the nearest millisecond but never below 1, since curl reads 0 as "use the default" or
// "no limit": 1.2346 s gives 1235, and 0.0004 s gives 1 rather than 0.
long Milliseconds(double seconds) {
  return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5));
}

// Returns a view into the same characters, so it lives no longer than text. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Header names are case-insensitive; storing them lowered gives each one spelling to look up.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

bool IsErrorStatus(long status) {
  return status >= 400;
}

}  // namespace

CurlTransfer::CurlTransfer(uint64_t id, WebTransferSpec spec, const TrustedCertificates* extra)
    : id(id), spec(std::move(spec)), easy(curl_easy_init()) {
  if (easy != nullptr) SetOptions(extra);
}

CurlTransfer::~CurlTransfer() {
  DropFile();
  if (easy != nullptr) curl_easy_cleanup(easy);
  // Freed after the handle, which keeps a pointer to this list rather than a copy.
  curl_slist_free_all(requestHeaders);
}

void CurlTransfer::SetOptions(const TrustedCertificates* extra) {
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorDetail);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pimbo");
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect may not downgrade to plain http, and cannot go round for long.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  // Apply hands curl a pointer to extra, so extra must outlive this handle.
  if (extra != nullptr) extra->Apply(easy);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(spec.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(spec.totalTimeoutSeconds));

  if (spec.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl does not copy these bytes: spec.body must stay unchanged until the transfer ends. The
    // size is given separately, so the body may contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
  } else if (spec.method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
  }
  // A body is sent at once rather than after a wait for the server's go-ahead.
  requestHeaders = curl_slist_append(requestHeaders, "Expect:");
  for (const auto& [name, value] : spec.headers) {
    requestHeaders = curl_slist_append(requestHeaders, (name + ": " + value).c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders);

  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  // Progress callbacks are off by default; without this OnProgress would not be called.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  size_t bytes = size * count;
  // Any count other than the one received makes curl abort the transfer with a write error.
  return static_cast<CurlTransfer*>(self)->TakeBody(data, bytes) ? bytes : 0;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  size_t bytes = size * count;
  return static_cast<CurlTransfer*>(self)->TakeHeaderLine({data, bytes}) ? bytes : 0;
}

int CurlTransfer::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // total is 0 while the length is unknown, and progress then stays 0; 50,000 of 200,000 bytes
  // gives 0.25.
  transfer->progress =
      total > 0 ? std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f) : 0;
  return 0;
}

long CurlTransfer::Status() const {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

bool CurlTransfer::TakeHeaderLine(std::string_view line) {
  std::string_view text = Trimmed(line);
  // Each reply of a redirect chain starts over with its status line.
  if (text.starts_with("HTTP/")) {
    statusLine = text;
    headers.clear();
    return true;
  }
  // The blank line that ends a reply's headers is empty once trimmed. By now curl knows the status
  // and length; a length left at -1 was not announced, and TakeBody enforces the cap as bytes
  // arrive.
  if (text.empty()) {
    long status = Status();
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // A body announced over its cap is refused before a byte of it is read. Error
    // replies are cut to the cap instead: their status is what counts.
    if (status >= 200 && status < 300 && length > 0 && static_cast<std::size_t>(length) > spec.maxBodyBytes) {
      tooLarge = true;
      return false;
    }
    return true;
  }
  // Splits at the first colon, so a value may hold colons of its own. Repeated headers stay
  // separate entries, and a line without a colon is skipped.
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    headers.emplace_back(Lowered(Trimmed(text.substr(0, colon))),
                         std::string(Trimmed(text.substr(colon + 1))));
  }
  return true;
}

bool CurlTransfer::TakeBody(const char* data, size_t size) {
  if (!bodyStarted) {
    bodyStarted = true;
    bodyToFile = !spec.saveTo.empty() && !IsErrorStatus(Status());
  }
  if (IsErrorStatus(Status())) {
    // With a cap of 100 and 80 bytes held, a chunk of 30 adds 20 and the rest is dropped, yet the
    // transfer goes on. The inner min keeps the unsigned subtraction from wrapping.
    std::size_t room = spec.maxBodyBytes - std::min(spec.maxBodyBytes, body.size());
    body.insert(body.end(), data, data + std::min(room, size));
    return true;
  }
  // A successful reply is not cut: 80 bytes received plus 30 against a cap of 100 fails the
  // transfer, while exactly 100 passes.
  if (received + size > spec.maxBodyBytes) {
    tooLarge = true;
    return false;
  }
  received += size;
  if (bodyToFile) return WriteToFile(data, size);
  body.insert(body.end(), data, data + size);
  return true;
}

bool CurlTransfer::WriteToFile(const char* data, size_t size) {
  if (file == nullptr) {
    // Beside the target, so the rename stays on one file system; named by the transfer, so
    // two downloads to the same file never share one.
    temporary = spec.saveTo;
    temporary += ".download-" + std::to_string(id);
    file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
      // Nothing was created under this name, so DropFile must not try to remove it.
      temporary.clear();
      fileFailed = true;
      return false;
    }
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    fileFailed = true;
    return false;
  }
  return true;
}

bool CurlTransfer::KeepFile() {
  // An empty body never opened the file.
  if (file == nullptr && !WriteToFile(nullptr, 0)) return false;
  // Closing flushes buffered bytes, so a full disk may show only here. The stream is gone even
  // when closing fails, hence the null that stops DropFile from closing it again.
  bool written = std::fclose(file) == 0;
  file = nullptr;
  std::error_code error;
  if (written) std::filesystem::rename(temporary, spec.saveTo, error);
  if (!written || error) {
    DropFile();
    return false;
  }
  temporary.clear();
  return true;
}

// Clears what it releases, so Finish and the destructor can both call it; after KeepFile succeeds
// there is nothing left to remove.
void CurlTransfer::DropFile() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  if (!temporary.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    temporary.clear();
  }
}

WebError CurlTransfer::Classify(CURLcode code) const {
  // The flags come before curl's code, which for a refusing callback would be just a write error.
  if (tooLarge) return WebError::TooLarge;
  if (fileFailed) return WebError::FileWrite;
  switch (code) {
    case CURLE_OK:
      // curl counts a 404 as a completed transfer, so the status has to be checked here.
      return IsErrorStatus(Status()) ? WebError::HttpStatus : WebError::None;
    case CURLE_URL_MALFORMAT:
      return WebError::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return WebError::NameResolution;
    case CURLE_COULDNT_CONNECT:
      return WebError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return WebError::Timeout;
    // The first URL's scheme is checked before it gets here: only a redirect can be refused.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return WebError::InsecureRedirect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
      return WebError::Tls;
    case CURLE_FILESIZE_EXCEEDED:
      return WebError::TooLarge;
    default:
      return WebError::Transfer;
  }
}

bool CurlTransfer::StartAgainIfNeverSent(CURLcode code) {
  // Any sign of a reply means the server got the request, and sending it again could repeat its
  // effect.
  if (startedAgain || code != CURLE_SEND_ERROR || !statusLine.empty() || bodyStarted) return false;
  long connections = 0;
  curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connections);
  // On a connection of its own the failure is the server's answer; only a reused one can
  // have been closed under it.
  if (connections != 0) return false;
  startedAgain = true;
  // Otherwise the first attempt's message could end up in the second one's outcome.
  errorDetail[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  return true;
}

WebTransferOutcome CurlTransfer::Finish(CURLcode code) {
  WebError error = Classify(code);
  // A success has no error status, so all of its body went to the file.
  if (error == WebError::None && !spec.saveTo.empty() && !KeepFile()) {
    error = WebError::FileWrite;
  }
  // Removes a partial download after any failure.
  DropFile();
  WebTransferOutcome outcome;
  outcome.error = error;
  outcome.result = WebResultOf(error);
  outcome.status = Status();
  if (error == WebError::HttpStatus) {
    outcome.errorText = statusLine;
  } else if (error == WebError::Tls && errorDetail[0] != '\0') {
    // The library's words say which check failed, and name no address.
    outcome.errorText = std::string(WebErrorText(error)) + ": " + errorDetail;
  } else {
    outcome.errorText = WebErrorText(error);
  }
  // After other errors the outcome carries no body or headers, so a partial reply cannot pass for
  // a whole one.
  if (error == WebError::None || error == WebError::HttpStatus) {
    outcome.body = std::move(body);
    outcome.headers = std::move(headers);
  }
  return outcome;
}

}  // namespace engine
