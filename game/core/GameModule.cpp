// The game library's anchor: every behaviour of the game lives in the folders beside this one.
namespace game {
int GameModuleVersion() { return 1; }
}  // namespace game
