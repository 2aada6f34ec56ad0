// The shared binding machinery (python/common) driven from an embedded interpreter
// through a probe module: views that keep their owner alive and go stale when it
// rebuilds its children, counted buffer exports and the BufferError they cause,
// blocking calls that release the interpreter lock with their objects busy (and the calls
// that pass a busy object), self None refused, enumeration export and assignment. And
// the one rule of the array classes that Python cannot reach yet: moving from an array
// that borrows its storage.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include "arrays/Array2DBinding.h"
#include "common/Binding.h"
#include "common/Buffer.h"

namespace py = pybind11;
using pyzorva::Ref;

namespace CommonProbe {

struct Part
{
    int value = 5;
};

struct Child
{
    int value = 0;
    Part part;
    bool operator==(const Child& other) const { return value == other.value; }
    bool operator!=(const Child& other) const { return value != other.value; }
};

struct Owner
{
    std::vector<std::shared_ptr<Child>> children;
    std::vector<std::uint16_t> storage{1, 2, 3, 4, 5, 6};
    std::uint32_t nWidth = 3;

    Owner()
    {
        for (int i = 0; i < 3; ++i)
            children.push_back(std::make_shared<Child>(Child{i, Part{}}));
    }
};

enum class Colour : std::uint32_t { Red = 1, Green = 2 };

void Describe(py::handle self, pyzorva::BufferDescription& out)
{
    Owner& o = self.cast<Owner&>();
    if (o.storage.empty())
        throw py::buffer_error("no storage");
    const py::ssize_t nWidth = o.nWidth, nHeight = static_cast<py::ssize_t>(o.storage.size()) / o.nWidth;
    out.pData = o.storage.data();
    out.pOwner = &o;
    out.nItemSize = sizeof(std::uint16_t);
    out.format = "H";
    out.shape = {nHeight, nWidth};
    out.strides = {nWidth * py::ssize_t(sizeof(std::uint16_t)), py::ssize_t(sizeof(std::uint16_t))};
}

} // namespace CommonProbe

PYBIND11_EMBEDDED_MODULE(zorva_probe, m)
{
    using namespace CommonProbe;
    py::class_<Child> child(m, "Child", "A child lent by its owner");
    child.def("Value", [](Ref<const Child> c) { return c->value; }, "Its value");
    child.def(
        "Part",
        [](py::object self) {
            Child& c = pyzorva::Unwrap<Child>(self);
            py::object view = py::cast(&c.part, py::return_value_policy::reference);
            pyzorva::RegisterView(view, &c, self);
            return view;
        },
        "A view of the child's part");
    py::class_<Part>(m, "Part", "A part of a child").def("Value", [](Ref<const Part> p) { return p->value; }, "Its value");
    pyzorva::BindEquality<Child>(child, "Same value", "Other value");
    auto owner = py::class_<Owner>(m, "Owner", "An owner of children and storage");
    owner.def(py::init<>(), "An owner")
        .def(
            "Child",
            [](py::object self, std::size_t i) {
                Owner& o = self.cast<Owner&>();
                py::object view = py::cast(o.children.at(i).get(), py::return_value_policy::reference);
                pyzorva::RegisterView(view, &o, self);
                return view;
            },
            "A view of child i")
        .def(
            "Rebuild",
            [](Ref<Owner> o) {
                // The same objects, new contents: a new wrapper must come for them.
                pyzorva::BumpGeneration(o.get());
                for (auto& c : o->children)
                    c->value += 10;
            },
            "Rebuilds the children in place")
        .def(
            "Free",
            [](Ref<Owner> o) {
                pyzorva::BumpGeneration(o.get());
                o->children.clear();
            },
            "Frees the children")
        .def(
            "Resize",
            [](Ref<Owner> o, std::size_t n) {
                pyzorva::RequireNoExports(o.get());
                o->storage.assign(n, 7);
            },
            "Replaces the storage")
        .def(
            "ResizeUnlessViewed",
            [](Ref<Owner> o, std::size_t n) {
                pyzorva::RequireNoExportsOrViews(o.get());
                o->storage.assign(n, 7);
            },
            "Replaces the storage unless a view of a child lives")
        .def(
            "Block",
            [](Ref<Owner> o, double seconds) {
                pyzorva::WithoutGil({o.get()}, [&] {
                    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                });
            },
            "Sleeps without the interpreter lock")
        .def("Touch", [](Ref<Owner>) { return true; }, "Nothing")
        .def("Poke", [](pyzorva::ConcurrentRef<Owner>) { return true; }, "Nothing, also while busy")
        .def(
            "Serve",
            [](Ref<Owner> o, py::function f, bool bActing) {
                // A toolkit thread calls Python for the blocking call, acting for it or not.
                std::string strResult;
                pyzorva::WithoutGil({o.get()}, [&] {
                    std::thread worker([&] {
                        py::gil_scoped_acquire gil;
                        pyzorva::ActingFor acting(bActing ? o.get() : nullptr);
                        strResult = f().cast<std::string>();
                    });
                    worker.join();
                });
                return strResult;
            },
            "Blocks while another thread calls f")
        .def("Lend", [](Ref<Owner> o) { pyzorva::AddLent(o.get()); }, "Lends one object")
        .def("TakeBack", [](Ref<Owner> o) { pyzorva::ReleaseLent(o.get()); }, "Takes a lent object back")
        .def("Counts", [](Ref<Owner> o) {
            return py::make_tuple(pyzorva::ExportCount(o.get()), pyzorva::ViewCount(o.get()));
        }, "Exports and views");
    pyzorva::BindAssign<Owner>(owner, "Copies another owner");
    pyzorva::EnableCountedBuffer(owner, &Describe);
    auto colour = pyzorva::Enumeration<Colour>(m, "Colour", "Colours", {{"Red", Colour::Red}, {"Green", Colour::Green}});
    py::object scope = py::module_::import("types").attr("SimpleNamespace")();
    m.attr("colour_scope") = scope;
    pyzorva::ExportEnumMembers(colour, scope);
}

namespace CommonProbe {

class Interpreter : public ::testing::Environment
{
public:
    void SetUp() override { m_interpreter = std::make_unique<py::scoped_interpreter>(); }
    void TearDown() override { m_interpreter.reset(); }

private:
    std::unique_ptr<py::scoped_interpreter> m_interpreter;
};

::testing::Environment* const kInterpreter = ::testing::AddGlobalTestEnvironment(new Interpreter);

// Runs Python code with the probe imported as p; a failing assert fails the test.
void RunPython(const char* code)
{
    try
    {
        py::dict scope;
        scope["p"] = py::module_::import("zorva_probe");
        scope["gc"] = py::module_::import("gc");
        py::exec(code, scope);
    }
    catch (const py::error_already_set& e)
    {
        ADD_FAILURE() << e.what();
    }
}

TEST(PythonCommon, ViewKeepsItsOwnerAlive)
{
    RunPython(R"(
o = p.Owner()
c = o.Child(1)
assert o.Counts() == (0, 1)
del o
gc.collect()
assert c.Value() == 1
)");
}

TEST(PythonCommon, StaleViewsRaiseAndAreNotReused)
{
    RunPython(R"(
o = p.Owner()
c = o.Child(0)
same = o.Child(0)
assert same is c
part = c.Part()
assert part.Value() == 5
o.Rebuild()
try:
    part.Value()
    raise AssertionError("a view lent by a stale view answered")
except RuntimeError:
    pass
try:
    c.Value()
    raise AssertionError("a stale view answered")
except RuntimeError as e:
    assert "no longer valid" in str(e)
fresh = o.Child(0)   # the same child object: a new wrapper
assert fresh is not c and fresh.Value() == 10
assert (fresh == 1) is False and (fresh != None) is True
for call in (lambda: c == fresh, lambda: fresh != c):
    try:
        call()
        raise AssertionError("a stale view reached as an operand")
    except RuntimeError:
        pass
o.Free()
try:
    fresh.Value()
    raise AssertionError("a view of a freed child answered")
except RuntimeError:
    pass
del c, same, fresh, part
gc.collect()
assert o.Counts() == (0, 0)
)");
}

TEST(PythonCommon, ExportsAreCountedAndBlockReplacement)
{
    RunPython(R"(
o = p.Owner()
m = memoryview(o)
assert (m.format, m.shape, m.strides, m.tolist()) == ("H", (2, 3), (6, 2), [[1, 2, 3], [4, 5, 6]])
m[1, 2] = 60
assert o.Counts() == (1, 0)
for call in (lambda: o.Resize(4), lambda: o.ResizeUnlessViewed(4)):
    try:
        call()
        raise AssertionError("storage replaced under an export")
    except BufferError as e:
        assert str(e) == "Existing exports of data: object cannot be re-sized"
m2 = memoryview(o)
assert m2[1, 2] == 60
m.release()
assert o.Counts() == (1, 0)
del m2
o.Resize(6)
assert memoryview(o).tolist() == [[7, 7, 7], [7, 7, 7]]
c = o.Child(2)
o.Resize(3)              # element views do not block storage they do not reach
try:
    o.ResizeUnlessViewed(3)
    raise AssertionError("storage replaced under an element view")
except BufferError:
    pass
del c
o.ResizeUnlessViewed(3)
o.Lend()
try:
    o.Resize(3)
    raise AssertionError("storage replaced while lent")
except BufferError:
    pass
o.TakeBack()
o.Resize(0)
try:
    memoryview(o)
    raise AssertionError("an export of no storage")
except BufferError as e:
    assert str(e) == "no storage"
assert o.Counts() == (0, 0)
)");
}

TEST(PythonCommon, BlockingCallMarksItsObjectsBusy)
{
    RunPython(R"(
import threading, time
o, other = p.Owner(), p.Owner()
t = threading.Thread(target=o.Block, args=(0.5,))
t.start()
time.sleep(0.1)          # this thread runs while the call blocks: the lock is free
try:
    o.Touch()
    raise AssertionError("a busy object answered another thread")
except RuntimeError as e:
    assert "in use" in str(e)
assert other.Touch()
t.join()
assert o.Touch()
)");
}

TEST(PythonCommon, CallsThatPassABusyObject)
{
    RunPython(R"(
o = p.Owner()
def probe():
    result = []
    for call in (o.Touch, o.Poke):
        try:
            call()
            result.append("usable")
        except RuntimeError:
            result.append("busy")
    return " ".join(result)
assert o.Serve(probe, True) == "usable usable"   # the thread works for the call
assert o.Serve(probe, False) == "busy usable"    # a thread of its own: the concurrent call only
assert o.Touch()
)");
}

TEST(PythonCommon, SelfNoneAssignmentAndEnumerations)
{
    RunPython(R"(
for method in (p.Owner.Touch, p.Owner.Rebuild, p.Child.Value):
    try:
        method(None)
        raise AssertionError("None taken as self")
    except TypeError as e:
        assert "incompatible function arguments" in str(e)
a, b = p.Owner(), p.Owner()
b.Resize(6)
assert a.__assign__(b) is a
assert memoryview(a).tolist() == [[7, 7, 7], [7, 7, 7]]
assert int(p.Colour.Red) == 1 and p.colour_scope.Green == p.Colour.Green
assert not hasattr(p, "Red")
)");
}

// The array that takes over the storage of one that borrows it gets a copy of its own;
// the source ends empty and the caller's buffer is left as it was.
TEST(PythonCommon, ArrayMoveFromBorrowedStorageCopies)
{
    std::vector<std::uint16_t> caller{1, 2, 3, 4, 5, 6};
    ZORVA::Array2D<std::uint16_t> source;
    ASSERT_TRUE(source.SetOverlay(caller.data(), 3, 2));
    ZORVA::Array2D<std::uint16_t> target(1, 1);
    pyzorva::array2d::MoveFrom(target, source);
    EXPECT_TRUE(target.OwnsData());
    EXPECT_NE(target.GetBuffer(), caller.data());
    EXPECT_EQ(target.GetWidth(), 3u);
    EXPECT_EQ(target.GetHeight(), 2u);
    EXPECT_EQ(target.Get(2, 1), 6);
    EXPECT_EQ(source.GetWidth(), 0u);
    EXPECT_EQ(source.GetHeight(), 0u);
    EXPECT_FALSE(source.OwnsData());
    caller.assign(6, 0);
    EXPECT_EQ(target.Get(0, 0), 1);

    // Owned storage moves without a copy.
    ZORVA::Array2D<std::uint16_t> owned(2, 2);
    const std::uint16_t* pBlock = owned.GetBuffer();
    pyzorva::array2d::MoveFrom(target, owned);
    EXPECT_EQ(target.GetBuffer(), pBlock);
    EXPECT_TRUE(target.OwnsData());
    EXPECT_EQ(owned.GetWidth(), 0u);
}

} // namespace CommonProbe
