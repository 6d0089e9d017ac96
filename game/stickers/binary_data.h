#pragma once

/// Base of the records kept in a saved-data file.
class BinaryData {
 public:
  virtual ~BinaryData() = default;
  /// Fills a new record with the content of a fresh install.
  virtual void SetupDefault() = 0;
};
