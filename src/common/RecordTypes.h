#pragma once

// Records that travel on the app's signal hubs but are made by other parts of the app. Declared
// here so that the hubs compile without pulling those parts in; the listener that reads one
// includes its own header.
namespace velloran {

class Coin;
class GameData;
class ISlotMachineConfig;
class Player;
class PlayerEvent;
class ProtectedNumber;
class PurchaseResponse;
class RespinTextColors;
class Reward;
struct TickEvent;
class TournamentPrice;
class TournamentResult;

}  // namespace velloran
