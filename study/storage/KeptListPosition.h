#pragma once
// A list's position kept across a walk or a lookup: the position (order and record) is saved when
// the keeper is made and restored when it goes, so that whoever walks the list meanwhile leaves
// it where the other users of the list had it.

class DbfFileZbDataManager;

class KeptListPosition {
public:
    // Saves the list's position (nothing for none).
    explicit KeptListPosition(DbfFileZbDataManager* list);
    // Restores it.
    ~KeptListPosition();
    KeptListPosition(const KeptListPosition&) = delete;
    KeptListPosition& operator=(const KeptListPosition&) = delete;

private:
    DbfFileZbDataManager* m_list;
};
