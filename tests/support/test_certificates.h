#pragma once

// A certificate authority of the tests' own and a server certificate it signed, for
// HTTPS over loopback: made by the openssl command at test time, never committed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace test_support {

struct TestCertificates {
  std::filesystem::path caFile;    ///< the CA's certificate (PEM): what a client trusts
  std::filesystem::path certFile;  ///< the server's certificate (PEM), for localhost and 127.0.0.1
  std::filesystem::path keyFile;   ///< the server's private key (PEM)
};

namespace detail {
inline bool RunQuietly(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}
}  // namespace detail

/// Writes a fresh CA and a server certificate signed by it into `dir` (which must exist
/// and hold no quote characters in its path). Empty when openssl failed.
inline std::optional<TestCertificates> MakeTestCertificates(const std::filesystem::path& dir) {
  using detail::Quoted;
  TestCertificates made{dir / "test_ca.pem", dir / "server.pem", dir / "server.key"};
  const std::filesystem::path caKey = dir / "test_ca.key";
  const std::filesystem::path request = dir / "server.csr";
  const std::filesystem::path extensions = dir / "server.ext";
  std::ofstream(extensions) << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                               "basicConstraints=critical,CA:FALSE\n"
                               "keyUsage=critical,digitalSignature,keyEncipherment\n"
                               "extendedKeyUsage=serverAuth\n";
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  bool ok =
      detail::RunQuietly("openssl req -x509" + key + " -days 2 -subj '/CN=Pimbo Test CA'" +
                         " -addext 'basicConstraints=critical,CA:TRUE'" +
                         " -addext 'keyUsage=critical,keyCertSign,cRLSign'" + " -keyout " + Quoted(caKey) +
                         " -out " + Quoted(made.caFile)) &&
      detail::RunQuietly("openssl req" + key + " -subj '/CN=localhost' -keyout " + Quoted(made.keyFile) +
                         " -out " + Quoted(request)) &&
      detail::RunQuietly("openssl x509 -req -days 2 -in " + Quoted(request) + " -CA " + Quoted(made.caFile) +
                         " -CAkey " + Quoted(caKey) + " -CAcreateserial -extfile " + Quoted(extensions) +
                         " -out " + Quoted(made.certFile));
  if (!ok) return std::nullopt;
  return made;
}

}  // namespace test_support
