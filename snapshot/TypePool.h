// Equal data types of one load shared as one immutable type, so that the many columns of a model read from a file
// that have one type (NUMBER(10,0), VARCHAR2(30)...) hold it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvo::schema {

class DataColumn;
class DataType;

class TypePool {
public:
    /// Distinct types a pool keeps; past that, types not yet held stay the column's own.
    static constexpr std::size_t kMaxTypes = 1024;

    /// The pool of the calling thread while it lives; the previous one comes back when it ends.
    TypePool();
    /// Gives back the pool's shares: a type lives on in the columns that hold it.
    ~TypePool();
    TypePool(const TypePool&) = delete;
    TypePool& operator=(const TypePool&) = delete;

    /// Gives the column the type, or a share of an equal type met before on this thread's pool (the new one is
    /// then deleted).
    static void setDataType(DataColumn& column, std::unique_ptr<DataType> type);
    /// As above for a type built on the caller's stack: it is copied only when no equal type is held.
    static void setDataType(DataColumn& column, const DataType& candidate);
    /// DataType::getTypeCode() of the name; a pool keeps the name looked up last, since columns of one type tend to
    /// come in runs.
    static int getTypeCode(const wchar_t* name);

private:
    /// One place of the open-addressed table, kept at most half full; a null type marks a free place.
    struct Slot {
        std::uint32_t hash = 0;
        const DataType* type = nullptr;
    };
    static constexpr std::size_t kSlots = 2 * kMaxTypes;

    /// The place holding a type equal to this one, else the free place for it; null when the pool holds none
    /// and is full.
    Slot* find(const DataType& type);
    /// Puts the type, which the pool then owns, in the free place found for it.
    const DataType* keep(Slot& slot, const DataType* type) noexcept;

    std::unique_ptr<Slot[]> slots_;
    std::size_t count_ = 0;
    std::wstring lastTypeName_;
    int lastTypeCode_ = -1;
    TypePool* previous_;
};

} // namespace orvo::schema
