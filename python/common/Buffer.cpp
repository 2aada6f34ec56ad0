#include "Buffer.h"

#include <unordered_map>

#include "Registry.h"

namespace pyzorva {

namespace {

// Kept per export, released with it.
struct ExportRecord
{
    BufferDescription description;
};

std::unordered_map<PyTypeObject*, DescribeBuffer>& Describers()
{
    static auto* pMap = new std::unordered_map<PyTypeObject*, DescribeBuffer>;
    return *pMap;
}

DescribeBuffer FindDescriber(PyObject* self)
{
    PyObject* mro = Py_TYPE(self)->tp_mro;
    for (Py_ssize_t i = 0; mro && i < PyTuple_GET_SIZE(mro); ++i)
    {
        auto it = Describers().find(reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(mro, i)));
        if (it != Describers().end())
            return it->second;
    }
    return nullptr;
}

// Whether the described storage is one block in C order (last index fastest) or
// Fortran order (first index fastest), as the buffer protocol counts it: dimensions of
// one element have any stride, and storage of no element is contiguous in every order.
bool IsContiguous(const BufferDescription& d, py::ssize_t nLength, char order)
{
    if (nLength == 0)
        return true;
    const std::size_t nDims = d.shape.size();
    py::ssize_t nExpected = d.nItemSize;
    for (std::size_t i = 0; i < nDims; ++i)
    {
        const std::size_t k = order == 'C' ? nDims - 1 - i : i;
        if (d.shape[k] > 1 && d.strides[k] != nExpected)
            return false;
        nExpected *= d.shape[k];
    }
    return true;
}

int GetBuffer(PyObject* self, Py_buffer* view, int flags)
{
    view->obj = nullptr;
    DescribeBuffer describe = FindDescriber(self);
    if (!describe)
    {
        PyErr_SetString(PyExc_BufferError, "the object has no buffer");
        return -1;
    }
    auto* pRecord = new ExportRecord;
    try
    {
        describe(self, pRecord->description);
    }
    catch (py::error_already_set& e)
    {
        delete pRecord;
        e.restore();
        return -1;
    }
    catch (...)
    {
        delete pRecord;
        py::detail::translate_exception(std::current_exception());
        return -1;
    }
    BufferDescription& d = pRecord->description;
    if ((flags & PyBUF_WRITABLE) == PyBUF_WRITABLE && d.bReadOnly)
    {
        delete pRecord;
        PyErr_SetString(PyExc_BufferError, "Writable buffer requested for readonly storage");
        return -1;
    }
    py::ssize_t nLength = d.nItemSize;
    for (py::ssize_t n : d.shape)
        nLength *= n;
    view->buf = d.pData;
    view->obj = self;
    Py_INCREF(self);
    view->len = nLength;
    view->readonly = d.bReadOnly ? 1 : 0;
    view->itemsize = d.nItemSize;
    view->format = (flags & PyBUF_FORMAT) == PyBUF_FORMAT ? const_cast<char*>(d.format.c_str()) : nullptr;
    view->ndim = static_cast<int>(d.shape.size());
    view->shape = (flags & PyBUF_ND) == PyBUF_ND ? d.shape.data() : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? d.strides.data() : nullptr;
    view->suboffsets = nullptr;
    view->internal = pRecord;
    // A consumer that cannot take strides reads the storage as one C-ordered block; one
    // that asks for an order relies on it. Either gets the storage only in that layout.
    const char* pRefusal = nullptr;
    if ((flags & PyBUF_STRIDES) != PyBUF_STRIDES || (flags & PyBUF_C_CONTIGUOUS) == PyBUF_C_CONTIGUOUS)
    {
        if (!IsContiguous(d, nLength, 'C'))
            pRefusal = "the storage is not C-contiguous";
    }
    else if ((flags & PyBUF_F_CONTIGUOUS) == PyBUF_F_CONTIGUOUS)
    {
        if (!IsContiguous(d, nLength, 'F'))
            pRefusal = "the storage is not Fortran-contiguous";
    }
    else if ((flags & PyBUF_ANY_CONTIGUOUS) == PyBUF_ANY_CONTIGUOUS)
    {
        if (!IsContiguous(d, nLength, 'C') && !IsContiguous(d, nLength, 'F'))
            pRefusal = "the storage is contiguous in no order";
    }
    if (pRefusal)
    {
        Py_CLEAR(view->obj);
        view->internal = nullptr;
        delete pRecord;
        PyErr_SetString(PyExc_BufferError, pRefusal);
        return -1;
    }
    AddExport(d.pOwner);
    return 0;
}

void ReleaseBuffer(PyObject*, Py_buffer* view)
{
    auto* pRecord = static_cast<ExportRecord*>(view->internal);
    if (!pRecord)
        return;
    ReleaseExport(pRecord->description.pOwner);
    delete pRecord;
    view->internal = nullptr;
}

} // namespace

void EnableCountedBuffer(py::handle cls, DescribeBuffer describe)
{
    auto* pType = reinterpret_cast<PyTypeObject*>(cls.ptr());
    Describers()[pType] = describe;
    if (!pType->tp_as_buffer)
        pType->tp_as_buffer = &reinterpret_cast<PyHeapTypeObject*>(pType)->as_buffer; // a heap type of the binding layer
    pType->tp_as_buffer->bf_getbuffer = &GetBuffer;
    pType->tp_as_buffer->bf_releasebuffer = &ReleaseBuffer;
}

} // namespace pyzorva
