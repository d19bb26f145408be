#pragma once
// Sent by the pause menu when the game world freezes and when it moves again.
#include "foundation/events/Event.h"

class PauseEvent : public kesh::Event {};

class PauseStartedEvent : public PauseEvent {};

class PauseEndedEvent : public PauseEvent {};
