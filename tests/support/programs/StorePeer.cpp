// Another program on a store file, for the tests: opens the file with SQLite, reads or writes one
// key, closes it and ends. It is a process of its own with SQLite's own state, which a forked
// copy of a test (with the test's open connections in its memory) would not be.
//
//   pa_store_peer FILE get KEY        prints the integer under KEY, or "missing"
//   pa_store_peer FILE set KEY VALUE  stores the integer VALUE under KEY
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

int main(int argc, char** argv) {
    const bool get = argc == 4 && std::strcmp(argv[2], "get") == 0;
    const bool set = argc == 5 && std::strcmp(argv[2], "set") == 0;
    if (!get && !set) {
        std::fprintf(stderr, "usage: pa_store_peer FILE get KEY | FILE set KEY VALUE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "pa_store_peer: %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    const char* sql = get ? "SELECT value FROM preferences WHERE key = ?1"
                          : "INSERT INTO preferences (key, value) VALUES (?1, ?2)"
                            " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 1, argv[3], -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && set) rc = sqlite3_bind_int(statement, 2, std::atoi(argv[4]));
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    int code = 0;
    if (get && rc == SQLITE_ROW) {
        std::printf("%d\n", sqlite3_column_int(statement, 0));
    } else if (get && rc == SQLITE_DONE) {
        std::printf("missing\n");
    } else if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "pa_store_peer: %s: %s\n", argv[1], sqlite3_errmsg(db));
        code = 1;
    }
    sqlite3_finalize(statement);
    // Closing is where a program that takes itself for the file's last user checkpoints and
    // deletes the write-ahead log.
    sqlite3_close(db);
    return code;
}
