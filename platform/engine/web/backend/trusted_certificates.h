#pragma once

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <vector>

struct x509_st;

namespace engine {

/// Certificate authorities trusted beside the system's: curl's own CA setting would
/// replace the system's store, so these are added to each TLS context as it is made.
class TrustedCertificates {
 public:
  /// Every certificate in a PEM file; null when the file holds none that can be read.
  static std::unique_ptr<TrustedCertificates> Load(const std::filesystem::path& file);
  ~TrustedCertificates();
  TrustedCertificates(const TrustedCertificates&) = delete;
  TrustedCertificates& operator=(const TrustedCertificates&) = delete;

  /// Installs the certificates on a transfer (its CA cache off, since adding to a cached
  /// store would change it for every other transfer too).
  void Apply(CURL* easy) const;

 private:
  TrustedCertificates() = default;
  static CURLcode AddToContext(CURL* easy, void* sslContext, void* self);

  std::vector<x509_st*> certificates;
};

}  // namespace engine
