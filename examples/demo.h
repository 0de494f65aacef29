/* One worked example per family of exports; each prints what it got. */
#ifndef ORVANE_DEMO_H
#define ORVANE_DEMO_H

void demo_random(void);
void demo_graph(void);
void demo_lu(void);
void demo_simplex(void);
void demo_sequencing(void);

#endif
