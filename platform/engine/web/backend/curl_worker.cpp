#include "platform/engine/web/backend/curl_worker.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/web/backend/curl_transfer.h"
#include "platform/engine/web/backend/trusted_certificates.h"
#include "platform/engine/web/web_transfer_board.h"

namespace engine {

struct CurlWorker::Loop {
  explicit Loop(WebTransferBoard& board) : board(board) {}
  ~Loop() { curl_multi_cleanup(multi); }

  /// curl's and the TLS library's set-up, then the transfers until the board says stop.
  void Run();
  void Begin();
  /// False once the board asked the worker to stop.
  bool TakeWork();
  void Start(uint64_t id, WebTransferSpec spec);
  void Drop(uint64_t id);
  void CollectFinished();
  void ReportProgress();
  const TrustedCertificates* Trusted(const std::filesystem::path& caFile);

  WebTransferBoard& board;
  /// Made on the worker; freed only after the thread joined, since a wake-up may still
  /// reach it while the worker ends.
  CURLM* multi = nullptr;
  std::unordered_map<uint64_t, std::unique_ptr<CurlTransfer>> transfers;
  /// Read once per file for the worker's life; null where a file held nothing usable.
  std::map<std::filesystem::path, std::unique_ptr<TrustedCertificates>> trusted;
};

CurlWorker::CurlWorker(WebTransferBoard& board) : board(board), loop(std::make_unique<Loop>(board)) {
  thread = std::thread([this] { loop->Run(); });
}

CurlWorker::~CurlWorker() {
  board.Stop();
  thread.join();
  board.SetWake(nullptr);
}

// The TLS library's set-up takes about a millisecond: the worker does it, not the frame that
// sends the first request. Work posted before the wake-up is set waits on the board and is
// taken by the first TakeWork.
void CurlWorker::Loop::Begin() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi = curl_multi_init();
  board.SetWake([multi = multi] { curl_multi_wakeup(multi); });
}

void CurlWorker::Loop::Run() {
  Begin();
  while (TakeWork()) {
    int running = 0;
    curl_multi_perform(multi, &running);
    CollectFinished();
    ReportProgress();
    // Sleeps until a socket is ready, curl's next time-out, or a wake-up for new work.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  std::vector<uint64_t> left;
  for (const auto& [id, transfer] : transfers) left.push_back(id);
  for (uint64_t id : left) Drop(id);
}

bool CurlWorker::Loop::TakeWork() {
  WebTransferBoard::Work work = board.TakeWork();
  for (uint64_t id : work.cancelled) Drop(id);
  if (work.stopping) {
    for (size_t i = 0; i < work.started.size(); ++i) board.Retire();
    return false;
  }
  for (auto& [id, spec] : work.started) Start(id, std::move(spec));
  return true;
}

void CurlWorker::Loop::Start(uint64_t id, WebTransferSpec spec) {
  const TrustedCertificates* extra = spec.caFile.empty() ? nullptr : Trusted(spec.caFile);
  auto transfer = std::make_unique<CurlTransfer>(id, std::move(spec), extra);
  if (transfer->Handle() == nullptr || curl_multi_add_handle(multi, transfer->Handle()) != CURLM_OK) {
    board.ReportFinished(id, {.result = WebResultOf(WebError::Transfer),
                              .error = WebError::Transfer,
                              .errorText = std::string(WebErrorText(WebError::Transfer))});
    return;
  }
  transfers.emplace(id, std::move(transfer));
}

void CurlWorker::Loop::Drop(uint64_t id) {
  auto found = transfers.find(id);
  // Finished before its cancellation arrived: already retired.
  if (found == transfers.end()) return;
  curl_multi_remove_handle(multi, found->second->Handle());
  transfers.erase(found);
  board.Retire();
}

void CurlWorker::Loop::CollectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi, message->easy_handle);
    // A server closes an idle kept-alive connection when it likes; a request that met the
    // close on its way out goes again (a tracking post would be lost otherwise).
    if (transfer->StartAgainIfNeverSent(code) && curl_multi_add_handle(multi, transfer->Handle()) == CURLM_OK)
      continue;
    const uint64_t id = transfer->Id();
    WebTransferOutcome outcome = transfer->Finish(code);
    transfers.erase(id);
    board.ReportFinished(id, std::move(outcome));
  }
}

void CurlWorker::Loop::ReportProgress() {
  // Only what moved, and the board's lock not at all when nothing did: curl comes back
  // here for every few kilobytes while the main thread reads the board every frame.
  std::vector<std::pair<uint64_t, float>> moved;
  for (auto& [id, transfer] : transfers) {
    if (transfer->Progress() == transfer->reportedProgress) continue;
    transfer->reportedProgress = transfer->Progress();
    moved.emplace_back(id, transfer->Progress());
  }
  if (!moved.empty()) board.ReportProgress(moved);
}

const TrustedCertificates* CurlWorker::Loop::Trusted(const std::filesystem::path& caFile) {
  auto found = trusted.find(caFile);
  if (found == trusted.end()) found = trusted.emplace(caFile, TrustedCertificates::Load(caFile)).first;
  return found->second.get();
}

}  // namespace engine
