/*
 * Builds a request, hands it to WebRequests as a transfer and turns the answer into an outcome the
 * caller reads. The accessors that report on the reply are const yet first call Collect, which
 * looks the transfer up by id and, once it has finished, moves the outcome into mutable fields. A
 * non-zero transfer means one is in flight. Headers and body must be set before Send, which moves
 * them out.
 */
#include "platform/engine/web/web_request.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/web/web_requests.h"

namespace engine {
namespace {

// The size test comes first because std::equal reads prefix.size() characters of text. The casts
// are needed because tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool IsWebUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

WebTransferOutcome Failure(WebError error) {
  return {.result = WebResultOf(error), .error = error, .errorText = std::string(WebErrorText(error))};
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string url, WebBodyKind kind)
    : method(std::move(method)), url(std::move(url)), kind(kind) {}

WebRequest WebRequest::Get(std::string url, WebBodyKind kind) {
  return WebRequest("GET", std::move(url), kind);
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType, WebBodyKind kind) {
  WebRequest request("POST", std::move(url), kind);
  request.body = std::move(body);
  request.SetHeader("Content-Type", std::move(contentType));
  return request;
}

WebRequest::~WebRequest() {
  Cancel();
}

// Leaves other with transfer 0, so its destructor does not cancel the transfer that now belongs
// here.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : method(std::move(other.method)),
      url(std::move(other.url)),
      kind(other.kind),
      headers(std::move(other.headers)),
      body(std::move(other.body)),
      saveTo(std::move(other.saveTo)),
      sent(other.sent),
      transfer(std::exchange(other.transfer, 0)),
      progress(other.progress),
      outcome(std::move(other.outcome)) {}

// Cancels while the old id is still held; once overwritten, it would leave a transfer running that
// no request could reach. The self-test keeps a self-move from cancelling its own transfer.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this == &other) return *this;
  Cancel();
  method = std::move(other.method);
  url = std::move(other.url);
  kind = other.kind;
  headers = std::move(other.headers);
  body = std::move(other.body);
  saveTo = std::move(other.saveTo);
  sent = other.sent;
  transfer = std::exchange(other.transfer, 0);
  progress = other.progress;
  outcome = std::move(other.outcome);
  return *this;
}

// Appends without looking for the name, so setting one twice keeps both entries.
WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

WebRequest& WebRequest::SaveBodyTo(std::filesystem::path file) {
  saveTo = std::move(file);
  return *this;
}

void WebRequest::Send() {
  assert(!sent && "a WebRequest is sent once");
  if (sent) return;
  sent = true;
  Log::Debug("Web request: " + method + " " + LoggableUrl(url));
  // Both early failures leave transfer at 0 and fill the outcome, so IsDone is true right after
  // Send.
  if (!IsWebUrl(url)) return Finish(Failure(WebError::BadUrl));
  if (WebRequests::IsOffline()) return Finish(Failure(WebError::Offline));
  const WebSettings& settings = WebRequests::Settings();
  // Method and url are copied because Finish logs them later; headers and body are moved, as
  // nothing reads them after this.
  transfer = WebRequests::Submit({
      .method = method,
      .url = url,
      .headers = std::move(headers),
      .body = std::move(body),
      .saveTo = saveTo,
      .maxBodyBytes = settings.MaxBodyBytes(kind),
      .connectTimeoutSeconds = settings.connectTimeoutSeconds,
      .totalTimeoutSeconds = settings.totalTimeoutSeconds,
      .caFile = settings.caFile,
  });
}

void WebRequest::Collect() const {
  if (transfer == 0) return;
  std::optional<WebRequests::TransferStatus> status = WebRequests::StatusOf(transfer);
  if (status && !status->finished) {
    progress = status->progress;
    return;
  }
  const uint64_t finished = std::exchange(transfer, 0);
  // An id the board no longer knows has no outcome to take, so the request ends as cancelled
  // instead of staying in progress forever.
  Finish(status ? WebRequests::Take(finished) : Failure(WebError::Cancelled));
}

void WebRequest::Finish(WebTransferOutcome finished) const {
  outcome = std::move(finished);
  progress = 1;
  if (outcome.result == WebResult::Success) {
    Log::Debug("Web request: " + method + " " + LoggableUrl(url) + " answered " +
               std::to_string(outcome.status));
  } else {
    Log::Warning("Web request: " + method + " " + LoggableUrl(url) + " failed: " + outcome.errorText);
  }
}

void WebRequest::Cancel() {
  if (transfer != 0) WebRequests::Cancel(std::exchange(transfer, 0));
}

bool WebRequest::IsDone() const {
  Collect();
  return outcome.result != WebResult::InProgress;
}

WebResult WebRequest::Result() const {
  Collect();
  return outcome.result;
}

WebError WebRequest::Error() const {
  Collect();
  return outcome.error;
}

const std::string& WebRequest::ErrorText() const {
  Collect();
  return outcome.errorText;
}

long WebRequest::ResponseCode() const {
  Collect();
  return outcome.status;
}

float WebRequest::DownloadProgress() const {
  Collect();
  return progress;
}

// The view points into outcome.body, so it does not outlive TakeBytes, a move or the request
// itself.
std::string_view WebRequest::Text() const {
  Collect();
  return {reinterpret_cast<const char*>(outcome.body.data()), outcome.body.size()};
}

const std::vector<uint8_t>& WebRequest::Bytes() const {
  Collect();
  return outcome.body;
}

std::vector<uint8_t> WebRequest::TakeBytes() {
  Collect();
  return std::exchange(outcome.body, {});
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
  Collect();
  for (const auto& [key, value] : outcome.headers) {
    // Equal length plus a matching prefix means equality. Of duplicate headers the first wins.
    if (key.size() == name.size() && StartsWithNoCase(key, name)) return value;
  }
  return std::nullopt;
}

std::string WebRequest::LoggableUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  std::string loggable(url);
  const std::size_t scheme = loggable.find("://");
  const std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t authorityEnd = std::min(loggable.find('/', authority), loggable.size());
  // Searches backwards from the authority's end, so the last "@" before the path counts. The zero
  // case keeps the subtraction from wrapping.
  const std::size_t at = loggable.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
  if (at != std::string::npos && at >= authority && at < authorityEnd)
    loggable.erase(authority, at + 1 - authority);
  return loggable;
}

}  // namespace engine
