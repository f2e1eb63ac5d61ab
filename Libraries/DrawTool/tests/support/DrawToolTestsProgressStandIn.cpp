// The drawing commands share a unity batch with commands that reach the
// progress window. Its panel functions come from the test stand-ins, which
// the link line names before the foundation; naming one of them here pulls
// the stand-ins in when their archive is read.
#include "TestProgressPanel.h"

extern decltype(&ProgressControllerRef_create) const DrawToolTestsProgressStandIn;
decltype(&ProgressControllerRef_create) const DrawToolTestsProgressStandIn = &ProgressControllerRef_create;
