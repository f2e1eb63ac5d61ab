#include "Controls/COnionSkinControl.h"

COnionSkinControl::~COnionSkinControl() = default;
