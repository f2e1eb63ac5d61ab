#pragma once

class DB_Archive;

// The base of every stored object: it reads and writes its own fields
// through an archive, which adds the class tag and the object numbering.
class CPersistentObjBase {
public:
    virtual void Load(DB_Archive& archive) = 0;
    virtual void Save(DB_Archive& archive) const = 0;
    virtual ~CPersistentObjBase();

    // Reads a tagged object into this one; the tag must be this class's.
    void Read(DB_Archive& archive);
    // Writes this object tagged with its class id (nothing when unregistered).
    void Write(DB_Archive& archive) const;
    // The next tagged object as a new object that the caller owns.
    static CPersistentObjBase* ReadNew(DB_Archive& archive);
};
