// The message dialog's bitmap button: the skinned button without a cursor of its own.
#pragma once

#include "ui/skin_button.h"

class NCExButton : public CSkinButton {};
