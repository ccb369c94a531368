// The owner of an open table: the table is closed when its owner goes, so an early return or an
// exception leaves no table open. Code that has written to the table closes it with close() and
// passes the code on; the owner's own close at the end is for tables only read, or a path that
// already failed.
#pragma once

#include "xbase.h"

#include <utility>

class TableHandle {
public:
    TableHandle() = default;
    explicit TableHandle(DATA4* table) : m_table(table) {}
    TableHandle(const TableHandle&) = delete;
    TableHandle& operator=(const TableHandle&) = delete;
    TableHandle(TableHandle&& other) noexcept : m_table(std::exchange(other.m_table, nullptr)) {}
    TableHandle& operator=(TableHandle&& other) noexcept
    {
        if (this != &other) {
            closeQuietly();
            m_table = std::exchange(other.m_table, nullptr);
        }
        return *this;
    }
    ~TableHandle() { closeQuietly(); }

    DATA4* get() const { return m_table; }
    explicit operator bool() const { return m_table != nullptr; }

    // Closes the table (writing back what it holds): 0 or the engine's code. Nothing held: 0.
    [[nodiscard]] int close() { return m_table ? d4close(std::exchange(m_table, nullptr)) : 0; }

private:
    // A table only read has nothing to write back; one that was written was closed with close().
    void closeQuietly()
    {
        if (m_table) static_cast<void>(d4close(std::exchange(m_table, nullptr)));
    }

    DATA4* m_table = nullptr;
};
