#pragma once

#include "city_records.h"

#include <functional>

namespace sample {

class CityPlan;

// A way along the streets: its points, and the street each stretch between two of them belongs to
// (the stretch between a point off the streets and the street it joins counts as that street).
struct StreetPath {
    QList<GeoPoint> points;
    QList<int> streets; // one fewer than points
    double meters = 0;

    StreetPath reversed() const;
};

// What a kind of traveller makes of the streets: a factor on the length of major and of minor
// streets, a cost per metre climbed, and whether piers may be used at all.
struct StreetCosts {
    double major = 1;
    double minor = 1;
    double perMetreClimbed = 0;
    bool piers = true;
};

// The plan's streets as a graph: nodes joined along each street, crossing streets sharing a node.
// Finds the nearest point of a street and the cheapest way between two points, leaving and joining
// the streets at their nearest points. Ties go to the lower node, so answers repeat exactly.
class StreetGraph {
public:
    StreetGraph(const CityPlan& plan, const std::function<double(GeoPoint)>& heightAt);

    // A point on a street: between the street's nodes `segment` and `segment + 1`.
    struct Spot {
        int street = -1;
        int segment = 0;
        double fraction = 0;
        GeoPoint at;
        double meters = 0; // from the point asked about
    };
    Spot nearest(GeoPoint p, bool piers = true) const;
    // The nearest street of another name, or -1.
    int nearestOtherStreet(GeoPoint p, const QString& name) const;
    // Metres along the spot's street from its first node.
    double alongStreet(const Spot& spot) const;

    // The cheapest ways from one point to every node; wayTo reads the way to any point from it.
    struct Tree {
        GeoPoint origin;
        Spot spot;
        StreetCosts costs;
        QList<double> cost;  // per node, infinite when not reached
        QList<int> previous; // per node: the node before, -1 from the origin's spot
        QList<int> street;   // per node: the street of the stretch that reached it
    };
    Tree treeFrom(GeoPoint origin, const StreetCosts& costs) const;
    StreetPath wayTo(const Tree& tree, GeoPoint target) const;

    const PlanStreet& street(int index) const { return m_streets[index]; }
    qsizetype streetCount() const { return m_streets.size(); }

private:
    struct Link {
        int node;
        int street;
        double meters;
    };
    double costOf(const StreetCosts& costs, int street, double meters, double climb) const;
    double partialCost(const StreetCosts& costs, const Spot& spot, int node) const;

    QList<GeoPoint> m_nodes;
    QList<double> m_heights;
    QList<PlanStreet> m_streets;
    QList<QList<double>> m_along; // per street, metres from its first node to each of its nodes
    QList<QList<Link>> m_links;   // per node
    std::function<double(GeoPoint)> m_heightAt;
};

} // namespace sample
