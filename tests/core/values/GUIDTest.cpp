#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/DcsGUID.h"

using namespace ZORVA;

TEST(DcsGUID, TextForms) {
    DcsGUID g;
    EXPECT_TRUE(g.AsString() == "00000000.0000.0000.0000.000000000000");
    EXPECT_TRUE(g.AsDecimalString() == "0000000000.00000.00000.000000.000000000000000000");

    EXPECT_TRUE(g.Set(std::string("0123ABCD.4567.89EF.0A1B.2C3D4E5F6071")));
    EXPECT_TRUE(g.AsString() == "0123ABCD.4567.89EF.0A1B.2C3D4E5F6071");
    EXPECT_TRUE(g.AsDecimalString() == "0019114957.17767.35311.010027.044061078095096113") << g.AsDecimalString().Get();
    DcsGUID dashed;
    EXPECT_TRUE(dashed.Set(DcsString("0123abcd-4567-89ef-0a1b-2c3d4e5f6071")));
    EXPECT_TRUE(dashed == g);
}

TEST(DcsGUID, Parse) {
    struct Case { std::string text; bool ok; } cases[] = {
        {std::string(35, '0'), false}, {std::string(37, '0'), false}, {"ZZZZZZZZ.0000.0000.0000.000000000000", true},
    };
    for (const Case& c : cases) {
        DcsGUID g;
        g.Generate();
        const DcsString before = g.AsString();
        EXPECT_EQ(g.Set(c.text), c.ok) << c.text;
        if (!c.ok) { EXPECT_TRUE(g.AsString() == before); }
    }
    DcsGUID z;
    z.Set(std::string("ZZZZZZZZ.0000.0000.0000.000000000000"));
    EXPECT_TRUE(z == DcsGUID());
}

TEST(DcsGUID, GeneratedValues) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        DcsGUID g;
        g.Generate();
        const std::string hex = g.AsString().Get();
        ASSERT_EQ(hex.size(), 36u);
        ASSERT_GE(hex[0], '0');
        ASSERT_LE(hex[0], '7');
        DcsGUID back;
        ASSERT_TRUE(back.Set(hex));
        ASSERT_TRUE(back == g);
        ASSERT_TRUE(back.AsString() == hex.c_str());
        const std::string dec = g.AsDecimalString().Get();
        ASSERT_EQ(dec.size(), 48u);
        ASSERT_EQ(dec.find_first_not_of("0123456789."), std::string::npos);
        seen.insert(hex);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_EQ(DcsGUID::GenerateAsString().GetLength(), 36u);
    EXPECT_EQ(DcsGUID::GenerateAsDecimalString().GetLength(), 48u);
}

TEST(DcsGUID, ThreadsDrawDistinctValues) {
    std::vector<std::vector<std::string>> perThread(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&perThread, t] {
            for (int i = 0; i < 500; ++i) perThread[t].push_back(DcsGUID::GenerateAsString().Get());
        });
    for (std::thread& th : threads) th.join();
    std::set<std::string> all;
    for (const auto& v : perThread) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), 2000u);
}

TEST(DcsGUID, ProcessesStartedTogetherDiffer) {
    // Two child processes (forked in the same second) must not repeat values.
    int fds[2][2];
    pid_t pids[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(pipe(fds[k]), 0);
        pids[k] = fork();
        ASSERT_GE(pids[k], 0);
        if (pids[k] == 0) {
            close(fds[k][0]);
            const std::string s = DcsGUID::GenerateAsString().Get();
            ssize_t w = write(fds[k][1], s.data(), s.size());
            _exit(w == ssize_t(s.size()) ? 0 : 1);
        }
        close(fds[k][1]);
    }
    std::string out[2];
    for (int k = 0; k < 2; ++k) {
        char buf[64] = {};
        ssize_t n = read(fds[k][0], buf, sizeof(buf));
        close(fds[k][0]);
        int status = 0;
        waitpid(pids[k], &status, 0);
        ASSERT_EQ(n, 36);
        out[k] = std::string(buf, size_t(n));
    }
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[0], std::string(DcsGUID::GenerateAsString().Get()));
}
