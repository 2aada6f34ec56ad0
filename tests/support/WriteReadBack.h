// Whatever the toolkit writes, it reads back. The test programs that link the whole
// library are linked with the linker's --wrap of the toolkit's write entry points
// (DicosFile::Write to a file, a memory file or a buffer, WriteForNetworkProtocol
// and AttributeManager::WriteFile; see tests/CMakeLists.txt): every write that
// succeeds is followed, on the writing thread, by the read of what it wrote
// (DicosFile::Read, AttributeManager::ReadFile, ReadForNetworkProtocol), and a
// read that refuses it fails the running test with the read's messages. The
// version rule is checked where the written data set holds an accepted version.
#ifndef ZORVA_TESTS_SUPPORT_WRITEREADBACK_H
#define ZORVA_TESTS_SUPPORT_WRITEREADBACK_H

namespace ZorvaTest {

// While one lives, the writes of this thread are not read back: for a stream
// written invalid on purpose (a read then refuses it by design).
class ReadBackExempt
{
public:
    ReadBackExempt();
    ~ReadBackExempt();
    ReadBackExempt(const ReadBackExempt&) = delete;
    ReadBackExempt& operator=(const ReadBackExempt&) = delete;
};

// While one lives, the writes of this thread are read back when it ends, not at
// once: for a test that measures the write itself (its memory or its time). The
// buffers and memory files written must outlive it.
class ReadBackDeferred
{
public:
    ReadBackDeferred();
    ~ReadBackDeferred();
    ReadBackDeferred(const ReadBackDeferred&) = delete;
    ReadBackDeferred& operator=(const ReadBackDeferred&) = delete;
};

// How many writes this program has read back (for the test of the mechanism).
unsigned long ReadBackCount();

}  // namespace ZorvaTest

#endif
