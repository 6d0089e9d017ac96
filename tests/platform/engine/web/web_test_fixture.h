#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/engine/web/web_request.h"
#include "platform/engine/web/web_requests.h"
#include "tests/platform/engine/web/test_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_certificates.h"
#include "tests/support/world_fixture.h"

namespace engine {

/// An HTTPS server on loopback with a certificate from the test's own CA, which the web
/// settings trust; the web worker is shut down after each test, before its server.
class WebTest : public WorldTest {
 protected:
  void SetUp() override {
    auto made = test_support::MakeTestCertificates(folder.path);
    ASSERT_TRUE(made) << "openssl could not make the test certificates";
    certificates = *made;
    server = std::make_unique<TestServer>(certificates);
    settings.caFile = certificates.caFile.string();
    WebRequests::Configure(settings);
  }
  void TearDown() override { WebRequests::Shutdown(); }

  /// Blocks on the worker until the request is done; false when the limit passed first.
  static bool Finish(const WebRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return WebRequests::WaitUntil([&] { return request.IsDone(); }, limit);
  }

  TempFolder folder;
  test_support::TestCertificates certificates;
  WebSettings settings;
  std::unique_ptr<TestServer> server;
};

}  // namespace engine
