/*
 * Looks names up in an object's outlets and actions; a missing name is fatal except in findOutlet,
 * which returns null.
 */
#include "Connections.h"

#include "Console.h"

std::shared_ptr<View> Connections::outlet(const std::string& name) const {
  auto it = outlets_.find(name);
  if (it == outlets_.end()) Console::fatal(owner_ + " has no outlet \"" + name + "\"");
  return it->second;
}

std::shared_ptr<View> Connections::findOutlet(const std::string& name) const {
  auto it = outlets_.find(name);
  return it == outlets_.end() ? nullptr : it->second;
}

void Connections::sendAction(const std::string& name) const {
  auto it = actions_.find(name);
  if (it == actions_.end()) Console::fatal(owner_ + " has no action \"" + name + "\"");
  // Running a copy lets the action reconnect its own name without destroying the function being
  // executed.
  auto action = it->second;
  action();
}
