// The owner of a class's implementation record: created with the object, copied
// with it (a copy gets its own record, never a shared one), deleted with it, and
// never null. The owning class declares its record type in its header and keeps
// its constructors, destructor and assignments out of line, where the record is a
// complete type.
#ifndef ZORVA_CORE_IMPLHOLDER_H
#define ZORVA_CORE_IMPLHOLDER_H

#include <memory>
#include <utility>

namespace ZORVA {

template <class T>
class ImplHolder {
public:
    // A default-constructed record.
    ImplHolder() : m_pRecord(new T()) {}
    // A record built from the given arguments.
    template <class... Args>
    explicit ImplHolder(std::in_place_t, Args&&... args) : m_pRecord(new T(std::forward<Args>(args)...))
    {
    }
    // Takes the record the owner made (of T or of a class derived from it, for an
    // owner whose subclasses bring their own record); null gives a default record.
    // The holder's copies make a T: an owner with such records copies them itself.
    explicit ImplHolder(T* pRecord) : m_pRecord(pRecord ? pRecord : new T()) {}
    // A record of its own, copied from the other holder's.
    ImplHolder(const ImplHolder& other) : m_pRecord(new T(*other.m_pRecord)) {}
    // Takes the other holder's record; the other one gets a fresh default record, so
    // that no holder is ever empty.
    ImplHolder(ImplHolder&& other) : m_pRecord(new T()) { std::swap(m_pRecord, other.m_pRecord); }
    ~ImplHolder() { delete m_pRecord; }

    // Copies the other record into a new one first, so that a failed copy leaves this
    // record as it was.
    ImplHolder& operator=(const ImplHolder& other)
    {
        if (this != &other) {
            std::unique_ptr<T> pCopy(new T(*other.m_pRecord));
            delete m_pRecord;
            m_pRecord = pCopy.release();
        }
        return *this;
    }
    // Exchanges the records.
    ImplHolder& operator=(ImplHolder&& other) noexcept
    {
        std::swap(m_pRecord, other.m_pRecord);
        return *this;
    }
    void Swap(ImplHolder& other) noexcept { std::swap(m_pRecord, other.m_pRecord); }

    T* operator->() { return m_pRecord; }
    const T* operator->() const { return m_pRecord; }
    T& operator*() { return *m_pRecord; }
    const T& operator*() const { return *m_pRecord; }
    T* Get() { return m_pRecord; }
    const T* Get() const { return m_pRecord; }

private:
    T* m_pRecord;
};

// The same ownership for a record whose type is complete where the owner is declared,
// kept inside the owning object instead of allocated beside it: created, copied and
// assigned with the owner (a copy has its own record), never null.
template <class T>
class InlineRecord {
public:
    InlineRecord() = default;
    InlineRecord(const InlineRecord& other) = default;
    InlineRecord& operator=(const InlineRecord& other) = default;

    T* operator->() { return &m_record; }
    const T* operator->() const { return &m_record; }
    T& operator*() { return m_record; }
    const T& operator*() const { return m_record; }
    T* Get() { return &m_record; }
    const T* Get() const { return &m_record; }

private:
    T m_record;
};

}  // namespace ZORVA

#endif  // ZORVA_CORE_IMPLHOLDER_H
