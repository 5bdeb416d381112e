// SubDB.ALD, the test database, as the program loads it, then the free slot it
// would record into and the table encoded as it would be written.
#include "fuzz/fuzz_support.h"
#include "testdb/test_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testdb::TestDatabase db;  // 1001 slots: made once
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / testdb::kTestDatabaseFileName, data, size);
    qv_fuzz::refusal_ok([&] {
        db.load(path);
        db.first_free_slot();
        db.encode();
    });
    // A damaged file is copied aside at each load: the copies would pile up here.
    for (const auto& e : std::filesystem::directory_iterator(qv_fuzz::scratch()))
        if (e.path().filename().string().starts_with(testdb::kTestDatabaseFileName + std::string(".damaged")))
            std::filesystem::remove(e.path());
    return 0;
}
