#include "Controls/CGridControl.h"

CGridControl::~CGridControl() = default;
