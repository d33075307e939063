#pragma once
// The one header game code includes for the core engine model.

#include "platform/core/component.h"
#include "platform/core/data_value.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/file_read.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/names.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
