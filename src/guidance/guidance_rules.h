#pragma once

namespace guidance {

// The comparisons of guidance, each exactly at its limit: what lies on the limit and what lies past it.
class GuidanceRules {
public:
    // A fix nearer than this to the last accepted one is dropped.
    static bool isTooCloseToLast(double meters, double gpsUpdateDistanceMeters)
    {
        return meters < gpsUpdateDistanceMeters;
    }
    // The user has gone more than 2 m past the nearest distance seen to the step point.
    static bool isStepPassed(double dNow, double closest) { return dNow - 2.0 > closest; }
    // Far from one end of the segment and farther from the other end than the segment is long.
    static bool isOffRoute(double dPrev, double dNext, double segment, double threshold)
    {
        return (dPrev > threshold && dNext > segment) || (dNext > threshold && dPrev > segment);
    }
    static bool shouldAnnounceLeaving(double dPrev, double dBetween, double stepCompleteRange,
                                      double announcementDistance)
    {
        return dPrev >= stepCompleteRange && dBetween > announcementDistance + stepCompleteRange;
    }
    static bool shouldAnnounceEntering(double dNext, double announcementDistance)
    {
        return dNext <= announcementDistance;
    }
    static bool isArrived(double meters, double destinationCompleteMeters)
    {
        return meters < destinationCompleteMeters;
    }
    // Small turns keep the camera's bearing.
    static bool isWithinDeadBand(double heading, double cameraBearing)
    {
        return (heading > cameraBearing ? heading - cameraBearing : cameraBearing - heading) < 3.0;
    }
    // Two directions whose angle lies strictly between 100 and 270 degrees point apart.
    static bool pointsApart(double angleDegrees) { return angleDegrees > 100 && angleDegrees < 270; }
};

} // namespace guidance
