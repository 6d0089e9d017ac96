#include "platform/engine/web/backend/trusted_certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>

namespace engine {

std::unique_ptr<TrustedCertificates> TrustedCertificates::Load(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return nullptr;
  std::unique_ptr<TrustedCertificates> loaded(new TrustedCertificates());
  while (X509* certificate = PEM_read_X509(in, nullptr, nullptr, nullptr)) {
    loaded->certificates.push_back(certificate);
  }
  std::fclose(in);
  // The read stops at the end of the file with an error of its own on the queue; it must
  // not be taken for a failure of the next TLS call on this thread.
  ERR_clear_error();
  if (loaded->certificates.empty()) return nullptr;
  return loaded;
}

TrustedCertificates::~TrustedCertificates() {
  for (X509* certificate : certificates) X509_free(certificate);
}

void TrustedCertificates::Apply(CURL* easy) const {
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TrustedCertificates::AddToContext);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TrustedCertificates*>(this));
}

CURLcode TrustedCertificates::AddToContext(CURL* /*easy*/, void* sslContext, void* self) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  for (X509* certificate : static_cast<TrustedCertificates*>(self)->certificates) {
    // A certificate the system already trusts is refused as a duplicate, harmlessly.
    X509_STORE_add_cert(store, certificate);
  }
  ERR_clear_error();
  return CURLE_OK;
}

}  // namespace engine
