#include "game/menu/unlock_level_inter_reward_controller.h"
