#include "Controls/CAutoLightTableControl.h"

CAutoLightTableControl::~CAutoLightTableControl() = default;
