#include "platform/engine/web/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/engine/web/web_requests.h"
#include "platform/services/reachability.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/engine/web/web_test_fixture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A loopback port nobody listens on: bound for a moment to learn a free one.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int FilesIn(const std::filesystem::path& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

using WebRequestTest = WebTest;

TEST_F(WebRequestTest, RoundTripsCarryHeadersBodyAndStatus) {
  server->Routes().Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
    response.set_header("X-Reply", "ok");
    response.set_content("hello " + request.get_header_value("X-Child"), "text/plain");
  });
  server->Routes().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 201;
    response.set_content(request.get_header_value("Content-Type") + " " + request.body, "text/plain");
  });
  server->Routes().Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(server->Url("/hello"));
  });
  server->Start();

  WebRequest get = WebRequest::Get(server->Url("/hello"));
  get.SetHeader("X-Child", "Pimbo").Send();
  WebRequest post = WebRequest::Post(server->Url("/echo"), R"({"cmd":"token"})");
  post.Send();
  WebRequest moved = WebRequest::Get(server->Url("/moved"));
  moved.SetHeader("X-Child", "again").Send();
  ASSERT_TRUE(Finish(get) && Finish(post) && Finish(moved));

  EXPECT_EQ(get.Result(), WebResult::Success);
  EXPECT_EQ(get.ResponseCode(), 200);
  EXPECT_EQ(get.Text(), "hello Pimbo");
  EXPECT_EQ(get.ResponseHeader("x-reply"), "ok");
  EXPECT_EQ(get.ErrorText(), "");
  EXPECT_EQ(get.DownloadProgress(), 1.0f);

  EXPECT_EQ(post.Result(), WebResult::Success);
  EXPECT_EQ(post.ResponseCode(), 201);
  EXPECT_EQ(post.Text(), R"(application/json {"cmd":"token"})");

  // An https redirect is followed, with the request's headers.
  EXPECT_EQ(moved.Result(), WebResult::Success);
  EXPECT_EQ(moved.Text(), "hello again");
}

TEST_F(WebRequestTest, ErrorStatusesAreProtocolErrorsWithTheReply) {
  server->Routes().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    response.status = std::stoi(request.matches[1]);
    response.set_content(R"({"code":)" + std::string(request.matches[1]) + "}", "application/json");
  });
  server->Start();

  const struct {
    int status;
    const char* errorText;
  } cases[] = {{404, "HTTP/1.1 404 Not Found"}, {500, "HTTP/1.1 500 Internal Server Error"}};
  for (const auto& c : cases) {
    WebRequest request = WebRequest::Get(server->Url("/status/" + std::to_string(c.status)));
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Result(), WebResult::ProtocolError) << c.status;
    EXPECT_EQ(request.Error(), WebError::HttpStatus) << c.status;
    EXPECT_EQ(request.ResponseCode(), c.status);
    EXPECT_EQ(request.ErrorText(), c.errorText);
    EXPECT_EQ(request.Text(), R"({"code":)" + std::to_string(c.status) + "}");
  }
}

TEST_F(WebRequestTest, UnreachableAnswersAreConnectionErrors) {
  TestServer plain;
  std::atomic<int> plainHits = 0;
  plain.Routes().Get("/insecure", [&](const httplib::Request&, httplib::Response& response) {
    ++plainHits;
    response.set_content("should never be fetched", "text/plain");
  });
  plain.Start();
  server->Routes().Get("/to-plain", [&](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(plain.Url("/insecure"));
  });
  server->Routes().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("hello", "text/plain");
  });
  server->Start();

  const struct {
    const char* what;
    std::string url;
    std::function<void(WebSettings&)> change;
    WebError error;
  } cases[] = {
      {"refused port", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/", {}, WebError::Connect},
      {"unknown host", "https://pimbo-test.invalid/", {}, WebError::NameResolution},
      {"untrusted certificate", server->Url("/hello"), [](WebSettings& s) { s.caFile.clear(); },
       WebError::Tls},
      {"redirect to http", server->Url("/to-plain"), {}, WebError::InsecureRedirect},
      {"not a web URL", "ftp://127.0.0.1/file", {}, WebError::BadUrl},
  };
  for (const auto& c : cases) {
    WebSettings changed = settings;
    if (c.change) c.change(changed);
    WebRequests::Configure(changed);
    WebRequest request = WebRequest::Get(c.url);
    request.Send();
    ASSERT_TRUE(Finish(request)) << c.what;
    EXPECT_EQ(request.Result(), WebResult::ConnectionError) << c.what;
    EXPECT_EQ(request.Error(), c.error) << c.what << ": " << request.ErrorText();
    EXPECT_FALSE(request.ErrorText().empty()) << c.what;
  }
  EXPECT_EQ(plainHits, 0);
}

TEST_F(WebRequestTest, NetworkOffFailsAtOnceWithoutContactingTheServer) {
  std::atomic<int> hits = 0;
  server->Routes().Get("/hello", [&](const httplib::Request&, httplib::Response& response) {
    ++hits;
    response.set_content("hello", "text/plain");
  });
  server->Start();

  services::Reachability::SetOverride(false);
  WebRequest offline = WebRequest::Get(server->Url("/hello"));
  offline.Send();
  EXPECT_TRUE(offline.IsDone());
  EXPECT_EQ(offline.Result(), WebResult::ConnectionError);
  EXPECT_EQ(offline.Error(), WebError::Offline);
  EXPECT_EQ(WebRequests::InFlightCount(), 0u);

  services::Reachability::SetOverride(std::nullopt);
  WebRequest online = WebRequest::Get(server->Url("/hello"));
  online.Send();
  ASSERT_TRUE(Finish(online));
  EXPECT_EQ(online.Result(), WebResult::Success);
  EXPECT_EQ(hits, 1);
}

TEST_F(WebRequestTest, StalledServerHitsTheTimeOut) {
  server->Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
    server->release.Wait();
    response.set_content("too late", "text/plain");
  });
  server->Start();
  settings.totalTimeoutSeconds = 0.3;
  WebRequests::Configure(settings);

  WebRequest request = WebRequest::Get(server->Url("/stall"));
  request.Send();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_EQ(request.Error(), WebError::Timeout);
}

TEST_F(WebRequestTest, BodyOverItsCapFailsWithoutBeingKept) {
  const std::string exactlyCap(1024, 'a');
  server->Routes().Get("/cap", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(exactlyCap, "text/plain");
  });
  server->Routes().Get("/declared", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(1025, 'b'), "text/plain");
  });
  // Never ends by itself: only a client that gives up stops it.
  server->Routes().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      const std::string chunk(256, 'c');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  server->Start();
  settings.maxTextBytes = 1024;
  WebRequests::Configure(settings);

  const struct {
    const char* path;
    WebError error;
    size_t kept;
  } cases[] = {{"/cap", WebError::None, 1024},
               {"/declared", WebError::TooLarge, 0},
               {"/endless", WebError::TooLarge, 0}};
  for (const auto& c : cases) {
    WebRequest request = WebRequest::Get(server->Url(c.path));
    request.Send();
    ASSERT_TRUE(Finish(request)) << c.path;
    EXPECT_EQ(request.Error(), c.error) << c.path;
    EXPECT_EQ(request.Result(), WebResultOf(c.error)) << c.path;
    EXPECT_EQ(request.Bytes().size(), c.kept) << c.path;
  }
}

TEST_F(WebRequestTest, FileDownloadReplacesItsFileOnlyWhenWhole) {
  server->Routes().Get("/clip.mp4", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("new clip", "video/mp4");
  });
  server->Routes().Get("/missing.mp4", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("no such clip", "text/plain");
  });
  server->Start();
  const std::filesystem::path videos = folder.path / "videos";

  const struct {
    const char* what;
    const char* path;
    std::filesystem::path saveTo;
    WebError error;
    const char* content;
  } cases[] = {
      {"replaces the old clip", "/clip.mp4", videos / "clip.mp4", WebError::None, "new clip"},
      {"error reply", "/missing.mp4", videos / "clip.mp4", WebError::HttpStatus, "old clip"},
      {"folder missing", "/clip.mp4", videos / "absent" / "clip.mp4", WebError::FileWrite, ""},
  };
  for (const auto& c : cases) {
    folder.Write("videos/clip.mp4", "old clip");
    WebRequest request = WebRequest::Get(server->Url(c.path), WebBodyKind::Video);
    request.SaveBodyTo(c.saveTo).Send();
    ASSERT_TRUE(Finish(request)) << c.what;
    EXPECT_EQ(request.Error(), c.error) << c.what;
    EXPECT_EQ(ReadFile(c.saveTo), c.content) << c.what;
    EXPECT_EQ(ReadFile(videos / "clip.mp4"), c.error == WebError::None ? "new clip" : "old clip") << c.what;
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(videos), 1) << c.what;
  }
}

TEST_F(WebRequestTest, ProgressFollowsAKnownLength) {
  server->Routes().Get("/half", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(2000, "application/octet-stream",
                                  [this](size_t offset, size_t, httplib::DataSink& sink) {
                                    if (offset > 0) server->release.Wait();
                                    const std::string half(1000, 'h');
                                    return sink.write(half.data(), half.size());
                                  });
  });
  server->Start();

  WebRequest request = WebRequest::Get(server->Url("/half"));
  request.Send();
  EXPECT_EQ(request.DownloadProgress(), 0.0f);
  ASSERT_TRUE(WebRequests::WaitUntil([&] { return request.DownloadProgress() >= 0.5f; }, 10s));
  EXPECT_FLOAT_EQ(request.DownloadProgress(), 0.5f);
  EXPECT_FALSE(request.IsDone());

  server->release.Open();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::Success);
  EXPECT_EQ(request.Bytes().size(), 2000u);
  EXPECT_EQ(request.DownloadProgress(), 1.0f);

  const uint8_t* body = request.Bytes().data();
  const std::vector<uint8_t> taken = request.TakeBytes();
  EXPECT_EQ(taken.data(), body) << "handed over, not copied";
  EXPECT_EQ(taken.size(), 2000u);
  EXPECT_TRUE(request.Bytes().empty());
  EXPECT_EQ(request.Result(), WebResult::Success) << "the rest of the outcome stays";
}

TEST_F(WebRequestTest, DestroyingARequestCancelsItsTransfer) {
  server->Routes().Get("/clip.mp4", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(2000, "video/mp4", [this](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) server->release.Wait();
      const std::string half(1000, 'v');
      return sink.write(half.data(), half.size());
    });
  });
  server->Start();
  const std::filesystem::path clip = folder.Write("videos/clip.mp4", "old clip");

  {
    WebRequest request = WebRequest::Get(server->Url("/clip.mp4"), WebBodyKind::Video);
    request.SaveBodyTo(clip).Send();
    ASSERT_TRUE(WebRequests::WaitUntil([&] { return request.DownloadProgress() > 0; }, 10s));
  }
  // The worker lets go while the server still holds the rest of the body back.
  ASSERT_TRUE(WebRequests::WaitUntilIdle(10s));
  EXPECT_EQ(ReadFile(clip), "old clip");
  EXPECT_EQ(FilesIn(clip.parent_path()), 1);
}

TEST_F(WebRequestTest, LogLinesNeverShowTheQuery) {
  server->Routes().Get("/api/token/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"code":200})", "application/json");
  });
  server->Start();
  LogCapture log;

  for (std::string url : {server->Url("/api/token/?access_token=secret"),
                          server->Url("/api/absent/?access_token=secret#secret")}) {
    WebRequest request = WebRequest::Get(url);
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.ErrorText().find("secret"), std::string::npos);
  }
  ASSERT_GE(log.lines.size(), 4u);
  for (const auto& line : log.lines) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
}

TEST(WebRequestUrl, LoggableUrlCutsWhatMayBeSecret) {
  const struct {
    const char* url;
    const char* loggable;
  } cases[] = {
      {"https://ads.example/api/v1/token/?access_token=abc", "https://ads.example/api/v1/token/"},
      {"https://ads.example/page#part", "https://ads.example/page"},
      {"https://user:pass@ads.example/api?x=@y", "https://ads.example/api"},
      {"https://ads.example?key=1", "https://ads.example"},
      {"http://ads.example/mail@home", "http://ads.example/mail@home"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebRequest::LoggableUrl(c.url), c.loggable) << c.url;
}

}  // namespace
}  // namespace engine
