#pragma once
// The plug-in's side of the composer: the player reaches the instances through the registry, and the
// composer's controls are refreshed by a job posted through the instance's gate.
class Processor;

extern const struct markov_routing_ops markov_routing_plugin;

// Gives the instance's composer its posted refresh of the page's controls.
void Composer_wire(Processor& p);
