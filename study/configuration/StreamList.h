#pragma once
// The streams of a study (Stream.dbf). Deleting a stream removes its reaches, its
// structures and every assignment that names it.

#include "DeleteSteps.h"
#include "NamedListTable.h"
#include "Stream.h"

class StreamList : public NamedListTable<Stream, NextIdCounter::Stream> {
public:
    static constexpr const char* kTableName = "Stream";

    StreamList();
    ~StreamList() override = default;

    [[nodiscard]] int append(Stream& stream);
    [[nodiscard]] int deleteCurrent();
    // Asks before removing what depends on the stream (56 when refused), then deletes it. A
    // removal that fails (its assignments, reaches or structures) returns its code with the
    // stream kept.
    [[nodiscard]] int deleteAtRecord(int recordNo);
    // What the last delete set out to remove with the stream and how far it came.
    const DeleteSteps& lastDelete() const { return m_lastDelete; }

private:
    DeleteSteps m_lastDelete;
};
