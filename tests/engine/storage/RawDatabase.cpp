/*
 * Holds one sqlite3 connection, opened by the constructor and closed by the destructor, which all
 * queries share. Text is built on Rows, and Rows returns a failed prepare as a row of text, so a
 * bad query shows its reason in the test's comparison.
 */
#include "tests/engine/storage/RawDatabase.h"

namespace engine {

RawDatabase::RawDatabase(const std::filesystem::path& path) {
    sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A statement that meets another connection's lock retries for up to a second before it
    // reports busy.
    sqlite3_busy_timeout(_db, 1000);
}

RawDatabase::~RawDatabase() {
    sqlite3_close_v2(_db);
}

int RawDatabase::Exec(const std::string& sql) {
    return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::vector<std::string> RawDatabase::Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(_db));
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (column > 0) {
                row += '|';
            }
            const unsigned char* text = sqlite3_column_text(statement, column);
            // The byte count is asked after the text, so it measures the converted text and keeps
            // embedded zero bytes.
            row += text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                 static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                                   : "NULL";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string RawDatabase::Text(const std::string& sql) {
    std::vector<std::string> rows = Rows(sql);
    // No rows and a first row of empty text both give "".
    return rows.empty() ? "" : rows.front();
}

}  // namespace engine
