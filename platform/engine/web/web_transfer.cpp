/*
 * Maps each WebError to the result class a caller branches on and to a fixed sentence for people
 * and logs. Both are plain lookups without state.
 */
#include "platform/engine/web/web_transfer.h"

namespace engine {

// Never returns InProgress, so an outcome built from any error, Cancelled included, counts as
// done.
WebResult WebResultOf(WebError error) {
  switch (error) {
    case WebError::None:
      return WebResult::Success;
    case WebError::HttpStatus:
      return WebResult::ProtocolError;
    case WebError::FileWrite:
      return WebResult::DataProcessingError;
    // Takes in everything not listed above, such as BadUrl, TooLarge and Cancelled; an enumerator
    // added later lands here too unless it gets its own case.
    default:
      return WebResult::ConnectionError;
  }
}

// The views point to string literals, so they stay valid for the whole run.
std::string_view WebErrorText(WebError error) {
  switch (error) {
    case WebError::None:
      return "";
    case WebError::Offline:
      return "No network connection";
    case WebError::BadUrl:
      return "Not an http or https URL";
    case WebError::NameResolution:
      return "Cannot resolve the host name";
    case WebError::Connect:
      return "Cannot connect to the host";
    case WebError::Timeout:
      return "The request timed out";
    case WebError::Tls:
      return "The secure connection failed";
    case WebError::InsecureRedirect:
      return "A redirect was refused (only a few, and only to https)";
    case WebError::TooLarge:
      return "The reply is larger than allowed";
    case WebError::Transfer:
      return "The connection broke off";
    case WebError::Cancelled:
      return "The request was cancelled";
    case WebError::HttpStatus:
      return "The server answered with an error";
    case WebError::FileWrite:
      return "The reply could not be written to its file";
  }
  return "The request failed";
}

}  // namespace engine
