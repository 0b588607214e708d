#pragma once
// A plain SQLite connection for tests: looks at a store's file the way a person with the sqlite3 tool would.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs the statements; returns SQLite's result code.
    int Exec(const std::string& sql);
    // Every row of the query, its columns as text ("NULL" for a null) joined by '|'.
    std::vector<std::string> Rows(const std::string& sql);
    std::string Text(const std::string& sql);

private:
    sqlite3* _db = nullptr;
};

}  // namespace engine
