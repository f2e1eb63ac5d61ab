/*
 * Forwards reading and writing of tagged objects to the archive. The destructor removes the object
 * from the numbering tables of this thread's archives, so that ReadObjectRef cannot return a
 * pointer to a destroyed object.
 */
#include "Archive/CPersistentObjBase.h"

#include "Archive/DB_Archive.h"

CPersistentObjBase::~CPersistentObjBase() { DB_Archive::ForgetDestroyedObject(this); }

void CPersistentObjBase::Read(DB_Archive& archive) { archive.ReadObject(this); }

void CPersistentObjBase::Write(DB_Archive& archive) const { archive.WriteObject(this); }

CPersistentObjBase* CPersistentObjBase::ReadNew(DB_Archive& archive) { return archive.ReadNewObject(); }
