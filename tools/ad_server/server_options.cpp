/*
 * Declares the options, parses the command line and config file, and turns the result into a
 * ServerOptions. Plain options are written straight into its fields, while the fault's name,
 * targets, stall time and size land in locals and become one FaultMode once parsing has succeeded.
 * Errors found by the library and those found here leave through the same catch.
 */
#include "tools/ad_server/server_options.h"

#include <CLI/CLI.hpp>
#include <set>
#include <sstream>

namespace ad_server {

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, int* exitCode) {
  ServerOptions options;
  CLI::App app{
      "The in-house ad network's reference server: the ad commands, the ad list, its creatives "
      "and a fixed geolocation reply, over HTTPS"};
  // A value given on the command line wins over the one in the file.
  app.set_config("--config", "", "Read these options from a file of name = value lines");
  // The default shown in the help is the field's value at this moment, so it follows the
  // initialiser in the struct.
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--cert", options.certFile, "Server certificate (PEM)")->check(CLI::ExistingFile);
  app.add_option("--key", options.keyFile, "Server private key (PEM)")->check(CLI::ExistingFile);
  app.add_option("--token", options.accessToken, "The access token every command must carry");
  app.add_option("--creatives", options.creativesDir, "Folder of the creatives and their list file ads.json")
      ->check(CLI::ExistingDirectory);
  // Needed in both modes, so the library enforces it; the four options that only serving needs are
  // checked after parsing.
  app.add_option("--db", options.dbFile, "SQLite file of what was received")->required();
  app.add_option("--public-url", options.publicUrl,
                 "Base of the URLs in the ad list (default https://HOST:PORT)");
  app.add_option("--country", options.countryCode, "countryCode of the geolocation reply")
      ->capture_default_str();
  app.add_option("--region", options.region, "region of the geolocation reply")->capture_default_str();
  std::string faultName = "none";
  std::string names;
  // The separator is left out while the text is empty, giving "none, not-json, ..." without a
  // leading comma.
  for (const auto& [name, fault] : FaultMode::Names()) names += (names.empty() ? "" : ", ") + name;
  app.add_option("--fault", faultName, "Misbehave for the client's tests: " + names)
      ->check(CLI::IsMember([] {
        std::set<std::string> all;
        for (const auto& entry : FaultMode::Names()) all.insert(entry.first);
        return all;
      }()))
      ->capture_default_str();
  std::vector<std::string> targets;
  // "token,geo" is split into two values, and each is checked against the target names.
  app.add_option("--fault-on", targets,
                 "Commands (or geo) that the reply faults hit, comma separated; default every command")
      ->delimiter(',')
      ->check(CLI::IsMember(FaultMode::Targets()));
  double stallSeconds = 30;
  app.add_option("--stall-seconds", stallSeconds, "How long the stall fault holds a reply")
      ->check(CLI::Range(0.0, 3600.0))
      ->capture_default_str();
  double hugeMib = 20;
  app.add_option("--huge-mib", hugeMib, "Size of the huge-body fault's reply, MiB")
      ->check(CLI::Range(0.001, 1024.0))
      ->capture_default_str();
  app.add_flag("--summary", options.summaryOnly, "Print what the file of --db holds, and exit");
  try {
    // A request for help arrives as an exception as well; its exit code 0 tells it from an error.
    app.parse(argc, argv);
    if (!options.summaryOnly) {
      for (const auto& [value, name] :
           {std::pair<const std::string&, const char*>{options.certFile, "--cert"},
            {options.keyFile, "--key"},
            {options.accessToken, "--token"},
            {options.creativesDir, "--creatives"}}) {
        // Thrown as the library's own error, so a missing option is reported just as one found by
        // parse.
        if (value.empty()) throw CLI::RequiredError(name);
      }
    }
  } catch (const CLI::ParseError& error) {
    *exitCode = app.exit(error) == 0 ? 0 : 2;
    return std::nullopt;
  }
  // The list's URLs are the base, then a path that starts with a slash.
  while (options.publicUrl.ends_with('/')) options.publicUrl.pop_back();
  // The dereference relies on the IsMember check, which admits only names from the table.
  // Fractions are cut after scaling: 0.5 seconds gives 500 ms, 20 MiB gives 20971520 bytes and
  // 0.001 MiB gives 1048.
  options.fault = FaultMode(*FaultMode::Parse(faultName), {targets.begin(), targets.end()},
                            std::chrono::milliseconds(static_cast<int64_t>(stallSeconds * 1000)),
                            static_cast<size_t>(hugeMib * (1 << 20)));
  return options;
}

}  // namespace ad_server
